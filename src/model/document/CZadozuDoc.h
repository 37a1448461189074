#pragma once

#include "app/publishsettings/CPublishProfilesDocument.h"
#include "framework/documents/CDocument.h"
#include "imported/coretypes/CString.h"
#include "model/objects/TVectorOfPicObj.h"
#include "platform/powerplant/LListener.h"

#include <map>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDocumentPage;
class CLibraryController;
class CLibraryItem;
class CMediaSound;
class OpenProject;
class CPicObj;
class CPicPage;
class CStagePlayerManager;
class CUndoTransaction;
class CZadozuView;

// The application's document: pages, library, undo context and the switches the model reads.
// FIXME: saving and opening, the library and the scratch storage arrive with their owners; pages
// written out are kept in memory meanwhile.
class CZadozuDoc : public CDocument, public LListener {
public:
    CZadozuDoc();
    // Deletes the pages still listed, with the document as the objects' delete context.
    ~CZadozuDoc() override;

    // Pages broadcast their usage changes (2), their destruction (3) and their deletion (80).
    void ListenToMessage(MessageT message, void* ioParam) override;

    // The release the document is being saved for; every record maps it to its record version.
    int GetOxaVersionForSaveAs() const { return m_oxaVersionForSaveAs; }
    void SetOxaVersionForSaveAs(int version) { m_oxaVersionForSaveAs = version; }

    // True for screen documents (kinds 1 and 2); otherwise the application's undo-mode setting.
    bool UndoModeIsDocLevel() const;
    // The page on which document-wide edits open their transaction.
    CDocumentPage* GetUndoContext();

    // The document-level history.
    CUndoTransaction* GetCurrentUndo() const { return m_pCurrentUndo; }
    CUndoTransaction* GetCurrentRedo() const { return m_pCurrentRedo; }
    void SetCurrentUndo(CUndoTransaction* step) { m_pCurrentUndo = step; }
    void SetCurrentRedo(CUndoTransaction* step) { m_pCurrentRedo = step; }
    // Keeps keep steps of the undo list and drops the redo list.
    void FreeTransactions(int keep);
    void ClearAllRedo();

    // Keeps a deleted object until the document releases its list.
    void WarnObjectDeleted(CPicObj* obj);
    // Deletes the objects kept since the last release.
    void ReleaseDeletedObjects();

    void AddBreakpoint(int delta) { m_breakpointCount += delta; }
    void RemoveBreakpoint(int delta) { m_breakpointCount -= delta; }
    int GetBreakpointCount() const { return m_breakpointCount; }

    // The item's path in the library.
    void GetItemPath(CLibraryItem* item, CString& outPath);
    // Tells the document that a page was renamed, so that lookups by name find it again.
    void RenameInCache(CDocumentPage* page, const CString& oldName, const CString& newName);

    // Takes the timeline out of the page's hands until ReadPage gives it back.
    void WritePage(CDocumentPage* page, CPicPage* timeline);
    // The timeline written for the page; throws a CException when it cannot be read.
    CPicPage* ReadPage(CDocumentPage* page);
    bool HasStoredPage(CDocumentPage* page) const { return m_storedPages.count(page) != 0; }
    // While set, ReadPage fails.
    void SetFailPageReads(bool on) { m_failPageReads = on; }

    CStagePlayerManager* GetStagePlayerManager() { return m_pStagePlayerManager.get(); }
    CLibraryController* GetLibraryController() { return m_pLibraryController.get(); }
    // The library's sound with that media id, or null.
    CMediaSound* FindSound(uint16_t id) const;
    CZadozuView* FindEditWindowZadozuView(int which);
    CPublishProfilesDocument& GetPublishProfiles() { return m_publishProfiles; }
    // The project the document belongs to, or null.
    OpenProject* GetProject(bool) const { return m_pProject; }
    void SetProject(OpenProject* project) { m_pProject = project; }

    // Frames per second, 16.16.
    int32_t GetFrameRate() const { return m_frameRate; }
    void SetFrameRate(int32_t rate) { m_frameRate = rate; }
    // Samples at 44.1 kHz per frame, rounded to a multiple of 8.
    int32_t GetFrameDelay44() const;

    // Links a page at the head of the scene or symbol list when after is null, else after it.
    void AddPage(CDocumentPage* page, CDocumentPage* after);
    void AddSymbol(CDocumentPage* page, CDocumentPage* after, int);
    // Takes a page out of the scene or symbol list; the caller owns it then.
    void RemovePage(CDocumentPage* page);
    const std::vector<CDocumentPage*>& GetScenes() const { return m_scenes; }
    const std::vector<CDocumentPage*>& GetSymbols() const { return m_symbols; }
    int GetNextSceneNumber() { return ++m_sceneCounter; }
    int GetNextSymbolNumber() { return ++m_symbolCounter; }

    // The self-check's side files for a class: the check folder, the numbered record file and
    // the stream file. False and empty names without a class name or a check folder; each
    // successful call takes the next number, from 1.
    bool GetOXBPathAndFilenames(const std::string& className, std::string& folder, std::string& recordFile,
                                std::string& streamFile);
    void SetOXBFolder(const std::string& folder, const std::string& baseName) {
        m_oxbFolder = folder;
        m_oxbBaseName = baseName;
    }

    // The document log: one dated line per message.
    void WriteMessageToLog(const CString& text, int indentChange, int level);
    const std::vector<CString>& GetLog() const { return m_log; }

    TVectorOfPicObj m_deletedObjects;
    bool m_bUpdatesAllowed = true; // update tracking; off during bulk paste, import and duplication
    bool m_bTabOrderOn = true;
    int m_kind = 0;
    int m_symbolCounter = 0;
    int m_sceneCounter = 0;
    CDocumentPage* m_pCurrentPage = nullptr;
    bool m_bKeepPagesInMemory = false;
    bool m_bReadOnly = false;
    bool m_bIsPackage = false;
    int m_instanceRefreshes = 0;
    bool m_bChangedSinceIdle = false;
    CString m_exportURL;

private:
    int m_oxaVersionForSaveAs = 11;
    CUndoTransaction* m_pCurrentUndo = nullptr;
    CUndoTransaction* m_pCurrentRedo = nullptr;
    std::string m_oxbFolder;
    std::string m_oxbBaseName;
    int m_oxbCounter = 0;
    int m_breakpointCount = 0;
    bool m_failPageReads = false;
    std::map<CDocumentPage*, CPicPage*> m_storedPages;
    std::vector<CDocumentPage*> m_scenes;
    std::vector<CDocumentPage*> m_symbols;
    std::vector<CString> m_log;
    CPublishProfilesDocument m_publishProfiles;
    OpenProject* m_pProject = nullptr;
    int32_t m_frameRate = 12 << 16;
    std::unique_ptr<CStagePlayerManager> m_pStagePlayerManager;
    std::unique_ptr<CLibraryController> m_pLibraryController;
};

// The context of a copy or paste between documents; null while none is active.
class CClipContext {
public:
    CClipContext(CZadozuDoc* doc, CDocumentPage* page) : m_pDoc(doc), m_pPage(page) {}

    CZadozuDoc* m_pDoc;
    CDocumentPage* m_pPage;
};
extern CClipContext* theClipContext;
