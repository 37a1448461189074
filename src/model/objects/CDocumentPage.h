#pragma once

#include "framework/objects/CObject.h"
#include "framework/objects/CTime.h"
#include "imported/coretypes/CString.h"
#include "model/objects/CLibraryItem.h"
#include "model/objects/DataBinding.h"
#include "model/objects/TransactionDescriptor.h"
#include "platform/powerplant/LBroadcaster.h"
#include "platform/powerplant/LListener.h"
#include "raster/Geometry.h"

#include <memory>
#include <string>
#include <vector>

class CPicFrame;
class CPicPage;
class CPicSymbol;
class CException;
class CUndoTransaction;
class TransactionDescriptorArray;
class CZadozuDoc;
class JSDocumentPageData;
struct SRECT;

// One scene of a document or one symbol of its library: the owner of its timeline, which may be
// written out while nobody uses the page and read in again on demand.
class CDocumentPage : public CObject, public LBroadcaster, public CLibraryItem {
    DECLARE_SERIAL(CDocumentPage)

public:
    enum SymbolType {
        kGraphic = 0,
        kButton = 1,
        kMovieClip = 2,
        kNoInstance = 3,
        kScreen = 4,
        kArmature = 5
    };
    // Messages on the page's own broadcaster.
    enum { kMsgUsageChanged = 2, kMsgDestroyed = 3, kMsgDeleting = 80 };

    CDocumentPage();
    ~CDocumentPage() override;

    void CreateEmpty(CZadozuDoc* doc, int isSymbol);
    void Create(CZadozuDoc* doc, int isSymbol);

    // Identity.
    const CString& GetName() const { return m_name; }
    void SetLabel(const CString& text);
    const unsigned short* GetKey() const { return m_key; }
    int GetSymbolType() const { return m_symbolType; }
    void SetSymbolType(int type);
    int GetSymbolNumber() const { return m_symbolNumber; }
    bool IsSymbol() const { return m_symbolNumber != 0; }
    CZadozuDoc* GetZadozuDoc() const { return m_pDoc; }
    void SetZadozuDoc(CZadozuDoc* doc);
    CPicPage* GetTimeline() const { return m_pTimeline.get(); }
    // Takes the timeline; the page owns it from then on.
    void SetTimeline(CPicPage* timeline);
    // For a timeline deleted by someone else.
    void ForgetTimeline(CPicPage* timeline);

    // Library presentation.
    CTime GetModDateForLibrary() override { return m_modDate; }
    void SetModDateForLibrary(CTime date) override;
    void GetNameForLibrary(CString& out) override { out = m_name; }
    void GetKindForLibrary(CString& out) override;
    int GetBitmapIndexForLibrary() override;
    int GetWantType() override;
    int GetUsageForLibrary() override;
    void GetUsageStringForLibrary(CString& out) override;
    void SetLibraryItemName(const CString& name) override { SetLabel(name); }
    int IsPlayable() override;
    int IsEditable() override { return 1; }
    int IsUpdatable() override;
    int IsDuplicatable() override { return 1; }
    int NeedsUpdating() override { return 0; }
    int HasProperties() override { return 1; }
    int HasUserProperties() override { return 1; }
    int IsPreviewable() override { return 1; }
    void DoEditProperties(CWnd* window) override;
    void DoPlay() override { m_playing = 1; }
    void DoStopPlay() override { m_playing = 0; }
    bool IsPlaying() override { return m_playing != 0; }
    void SetParentID(TLibraryItemID parent) override;
    void ReplaceInstances(CLibraryItem*) override {}
    void GetSourceFilePath(CString& out) override;
    void Delete() override;
    void Destroy() override;
    void DeleteInstances(bool) override {}
    // Records the page's properties into document-level history.
    void SaveUndo() override;
    using CLibraryItem::SaveUndo;
    // What applying a context record does with the editing view.
    enum UndoContextCallback {
        kUndoPageProperties = 0,
        kUndoShowPage = 1,
        kUndoEditButton = 2,
        kUndoEnterInPlace = 3,
        kUndoEditBar = 4,
        kUndoExitInPlace = 5,
        kUndoSymbolCreated = 6,
        kUndoSymbolCreatedInverse = 7,
        kUndoEditInNewWindow = 8,
        kUndoEditInNewWindowInverse = 9,
        kUndoLibItemEdit = 10,
        kUndoLibItemEditInverse = 11,
    };
    void SaveUndoContext(CDocumentPage* context, CPicSymbol* symbol, int callback);
    void SaveLibItemUndoContext(CDocumentPage* context, const CString& name, int callback);
    // The page before this one in its document's list, or null.
    CDocumentPage* GetPreviousPage() const;
    bool operator<(CLibraryItem& other) override;
    void BroadcastUsageChange();
    // The symbol comes from its project's shared-assets document and is used where that
    // document's items update automatically.
    bool GetParentSharedProjectState();
    void GetPath(CString& out);

    // Linkage class names of the legacy script language.
    static void ClassnameToLinkID(const CString& className, CString& out);
    static void LinkIDToClassname(const CString& linkID, CString& out);
    void GetSymbolClassname(CString& out);

    // Scale-9.
    int GetScale9() const { return m_scale9; }
    void SetScale9(int on) { m_scale9 = on; }
    SRECT GetScale9Rect() const { return m_scale9Rect; }
    int SetScale9Rect(const SRECT& rect);
    bool ShouldUseScale9Preview() const { return m_scale9 != 0 && m_symbolType == kMovieClip; }

    const CString& GetTemplateName() const { return m_templateName; }
    void SetTemplateName(const CString& name) { m_templateName = name; }
    const CString& GetTemplateVersion() const { return m_templateVersion; }
    void SetTemplateVersion(const CString& version) { m_templateVersion = version; }

    JSDocumentPageData* GetJSDocumentPageData() const { return m_pJSData.get(); }
    void SetJSDocumentPageData(JSDocumentPageData* data);
    JSDocumentPageData* GetDOMDocumentPageData() const { return m_pDOMData.get(); }
    void SetDOMDocumentPageData(JSDocumentPageData* data);
    void SetSelectionChangedNotificationState(bool changed) { m_selectionChanged = changed ? 1 : 0; }
    bool GetSelectionChangedNotificationState() const { return m_selectionChanged != 0; }

    // Where a symbol's content lives inside a document package, UTF-8.
    void SetIncludeHrefUTF8(const char* href) { m_includeLocation = href != nullptr ? href : ""; }
    const std::string& GetIncludeHrefUTF8() const { return m_includeLocation; }
    void SetToDelayLoadFromOXL() { m_reloadPending = 1; }

    int GetUniqueId() { return int(++m_lastUniqueId); }
    int GetLastUniqueIdUsed() const { return int(m_lastUniqueId); }
    void SetLastUniqueIdUsed(int id) { m_lastUniqueId = uint32_t(id); }
    int IsVentrixComponent() const { return m_ventrixComponent; }
    void SetIsVentrixComponent(int on) { m_ventrixComponent = on; }
    int IsSpriteSubclass() const { return m_spriteSubclass; }
    void SetIsSpriteSubclass(int on) { m_spriteSubclass = on; }

    // Use counting: a page in use has its timeline in memory.
    void AddRef();
    void Release();
    void Flush();
    void FreeContents();
    int GetUseCount() const { return m_useCount; }
    // Unlinks the page from the document's page lists.
    void Orphan();

    // The number of halvings a preview of that many pixels needs to fit 1000 by 1000.
    static int PreviewHalvings(int32_t& width, int32_t& height);

    // Persistence. The page record's version for the release being saved for, the newest without
    // a document; its strings are UTF-16 from version 21 on.
    static int GetVersionForStore(const CArchive& ar);
    static void SerializeCString(CArchive& ar, int version, CString& text);
    // Keys: a count byte and 1 to 31 letters, digits or spaces. ReadString answers the length and
    // throws for anything else.
    static void WriteString(CArchive& ar, int version, const unsigned short* key);
    static int ReadString(CArchive& ar, int version, unsigned short* key);
    bool AllowSerialize(CArchive& ar) override;
    // The timeline's record: the kind byte and the timeline; kind 0 holds the single drawing of
    // the first releases, which becomes a timeline.
    int SerializeContent(CArchive& ar);
    static const int verArray[14][2];
    static const int m_UnicodeOXAVersion = 21;
    static const int kNewestRecordVersion = 25;

    // Data bindings of the page's component instances, in insertion order.
    using BindingList = std::vector<DataBinding::CBinding>;
    // A new binding at the end, or right after the one with the given id when after is set
    // (at the end when none has it), with the next id and this page as owner.
    DataBinding::CBinding* CreateBinding(bool after, uint32_t id);
    void DestroyBinding(const DataBinding::CBinding& binding);
    void ModifyBinding(uint32_t id, const DataBinding::CBinding& binding);
    // The end of the list when no binding has the id.
    BindingList::iterator FindBinding(uint32_t id);
    BindingList& GetAllBindings() { return m_bindings; }

    // The first keyframe of the first layer; null without a timeline.
    CPicFrame* DefaultLayer();
    bool IsEmpty();
    // Some layer has more than one keyframe.
    bool IsMultiFrame();
    // More than one layer, or an object on the first layer that is no library instance.
    bool ContainsNonLibraryItems();
    // A new instance of the symbol, attached to the page; null for a kind without instances.
    CPicSymbol* MakeInstance();

    // Transactions. Begin answers the id of the step being recorded, or -1.
    int BeginTransaction(int mode, const TransactionDescriptor& descriptor);
    int EndTransaction(int id);
    int AbortTransaction(CException* e);
    int BeginPageTransaction(int mode, const TransactionDescriptor& descriptor);
    int BeginDocTransaction(int mode, const TransactionDescriptor& descriptor);
    int EndPageTransaction(int id);
    int EndDocTransaction(int id);
    int AbortPageTransaction(CException* e);
    int AbortDocTransaction(CException* e);
    // Page-level history leaves library, scene and document edits unrecorded.
    int TransactionIsAllowed(const EDIT_TYPE& type);
    // Keeps keep steps of the undo list and drops the redo list.
    void FreeTransactions(int keep);
    // Trims the lists of the page and of every page after it in its document's list.
    static void ClearPageUndo(CDocumentPage* first, int keep);
    int GetNestingDepth() const { return m_nestingDepth; }
    CUndoTransaction* GetUndoList() const { return m_pUndo; }
    CUndoTransaction* GetRedoList() const { return m_pRedo; }
    CDocumentPage* GetSuspendedPage() const { return m_pSuspendedPage; }

    // The modification date with the dates it had before each recorded step.
    void IncrementModTime();
    void DecrementModTime();
    void UnincrementModTime();
    void ReincrementModTime();

    // History.
    void Undo();
    void Redo();
    void Repeat();
    void ApplyUndoRedo(CUndoTransaction* step);
    int GetNextUndoDescriptor(TransactionDescriptor& out);
    int GetNextRedoDescriptor(TransactionDescriptor& out);
    int GetNextRepeatDescriptor(TransactionDescriptor& out);
    TransactionDescriptor* GetNextRepeatDescriptorForType(EDIT_TYPE type);
    // The oldest step of the undo list.
    CUndoTransaction* GetLastTransaction();
    // Brings the history panel's arrays up to date in place; 1 when an element changed.
    int GetUndoDescriptors(TransactionDescriptorArray& undo, TransactionDescriptorArray& redo, int& out);

    // Nonzero while the procedural drawing tool itself edits.
    static int m_bAllowDecoTool;
    // While set, beginning a transaction leaves the modification dates alone.
    static int suppressIncrementModTime;

    int m_modified = 0;
    int m_updatePending = 0;
    int m_scratch = 0;
    int m_stored = 0;
    int m_hasTransformationPoint = 0;
    SPOINT m_transformationPoint{0, 0};
    // Head of the list of this symbol's instances; the link lives in each instance.
    CPicSymbol* m_pInstances = nullptr;

private:
    // Reads the timeline from the document; on failure the user is told and the page stays empty.
    void LoadContents();
    void PageUndo();
    void PageRedo();
    void DocUndo();
    void DocRedo();
    // Applies a step taken off one list inside a transaction that records its inverse.
    void UndoRedoStep(CUndoTransaction* step, int mode, EDIT_TYPE type);
    // The page and document ends share their outermost work.
    void CollectUpdate();
    bool NoteEndEdit();
    void FinishEnd();
    void Notify(bool selectionChanged, bool notifiable);
    void RecordViewState(CUndoTransaction* step);
    void ResumeSuspended();
    // Reverts the partial edit at the outermost level and reports; inner levels pass the failure on.
    int AbortOutermost(CException* e, bool documentLevel);

    int m_broadcasting = 0;
    int m_selectionOnly = 0;
    int m_nestingDepth = 0;
    CUndoTransaction* m_pUndo = nullptr;
    CUndoTransaction* m_pRedo = nullptr;
    int m_beginCount = 0;
    EDIT_TYPE m_currentEditType = 0;
    CDocumentPage* m_pSuspendedPage = nullptr;
    std::unique_ptr<TransactionDescriptor> m_pSuspendedDescriptor;
    void SwapModTime(std::vector<CTime>& restoreFrom, std::vector<CTime>& saveTo);
    std::vector<CTime> m_undoDates;
    std::vector<CTime> m_redoDates;
    bool m_destroying = false;

    std::unique_ptr<CPicPage> m_pTimeline;
    unsigned short m_key[32] = {};
    CString m_name;
    int m_symbolType = kGraphic;
    int m_symbolNumber = 0;
    int m_scale9 = 0;
    SRECT m_scale9Rect{kEmptyRect, kEmptyRect, kEmptyRect, kEmptyRect};
    std::unique_ptr<JSDocumentPageData> m_pJSData;
    std::unique_ptr<JSDocumentPageData> m_pDOMData;
    int m_selectionChanged = 0;
    int m_useCount = 0;
    int m_reloadPending = 0;
    std::string m_includeLocation;
    CTime m_modDate;
    CString m_templateName;
    CString m_templateVersion;
    uint32_t m_lastUniqueId = 0;
    int m_playing = 0;
    int m_ventrixComponent = 0;
    int m_spriteSubclass = 0;
    BindingList m_bindings;
};

// Holds one use of a page for its lifetime.
class CDocumentPageReference {
public:
    explicit CDocumentPageReference(CDocumentPage* page);
    ~CDocumentPageReference();
    CDocumentPageReference(const CDocumentPageReference&) = delete;
    CDocumentPageReference& operator=(const CDocumentPageReference&) = delete;

    CDocumentPage* GetPage() const { return m_pPage; }

private:
    CDocumentPage* m_pPage;
};
