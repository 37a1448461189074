#pragma once

#include "framework/objects/CArray.h"
#include "framework/objects/CUnicodeCache.h"
#include "imported/coretypes/CString.h"
#include "imported/coretypes/WinTypes.h"

#include <cstdint>

class CCmdTarget;
class CDocument;
class CRealApp;
class CTimer;
class CWnd;
struct OpaqueEventRef;

// The toolbox side of the application object: process facts, the resource file, the recent-file
// list, and the creation, running and destruction of the run loop. The application class
// supplies the pure operations.
class CWinAppImpl {
public:
    static constexpr uint32_t kUnknownCreator = 0x3F3F3F3F;  // '????'
    static constexpr uint32_t kRecentFilesType = 0x55545854; // 'UTXT'
    static constexpr int kRecentFileSlots = 10;

    CWinAppImpl();
    CWinAppImpl(const CWinAppImpl&) = delete;
    CWinAppImpl& operator=(const CWinAppImpl&) = delete;
    virtual ~CWinAppImpl();

    virtual BOOL Create();
    virtual void Destroy();
    virtual BOOL OnStartup() { return TRUE; }
    virtual CWnd* GetMainWnd() = 0;
    virtual void CallScript(const CString&) {}
    virtual uint32_t GetCreator() const { return m_creator; }
    virtual uint32_t GetDefaultFileType() const { return m_defaultFileType; }
    virtual void NotifyOnSetFocus() {}
    virtual BOOL FocusInNonMFCWindow() { return FALSE; }
    virtual BOOL MouseEventCapturedByNonMFCWindow(OpaqueEventRef*) { return FALSE; }
    virtual CCmdTarget* GetCmdTarget() = 0;
    virtual BOOL InitInstance() { return TRUE; }
    virtual CDocument* OpenDocumentFile(const unsigned short* path) = 0;
    virtual void OnAppAbout() = 0;
    virtual void OnFileNew() = 0;
    virtual void OnFileOpen() = 0;
    virtual BOOL OnIdle(LONG count) = 0;
    virtual void OnAppExit() = 0;
    virtual void OnAppPreferences() {}
    // The base profile stores nothing: the string getter answers its default, the integer getter
    // answers 0 whatever its default, the writers and the binary getter answer false.
    virtual CString GetProfileStringImpl(const unsigned short* section, const unsigned short* entry,
                                         const unsigned short* defaultValue);
    virtual BOOL WriteProfileStringImpl(const unsigned short* section, const unsigned short* entry,
                                        const unsigned short* value);
    virtual int GetProfileIntImpl(const unsigned short* section, const unsigned short* entry,
                                  int defaultValue);
    virtual BOOL WriteProfileIntImpl(const unsigned short* section, const unsigned short* entry, int value);
    virtual BOOL GetProfileBinaryImpl(const unsigned short* section, const unsigned short* entry, BYTE** data,
                                      UINT* bytes);
    virtual BOOL WriteProfileBinaryImpl(const unsigned short* section, const unsigned short* entry,
                                        const BYTE* data, UINT bytes);
    virtual BOOL ReceiveCommandLine() { return TRUE; }

    // Create, run the loop, destroy. An exception escaping any of the three is contained here and
    // reported on the standard error; the answer is then false, so that the process can say it failed.
    BOOL Run();
    // Called by the run loop's initialisation; registers the remaining pane classes.
    BOOL InitFramework();

    // Lists the titles of the windows whose panes carry a user constant in the Window menu,
    // after its first two items, front window first.
    void UpdateWindowMenu();

    void SetAppResFile(short refNum) { m_appResFile = refNum; }
    short GetAppResFile() const { return m_appResFile; }
    CRealApp* GetRealApp() const { return m_pRealApp; }
    BOOL IsOnMacOSX() const { return m_bOnMacOSX; }

    // The recent-file list: ten slots in the preference file, slot 1 the most recent. Each call
    // opens and closes the file; when it cannot be opened nothing is read or written.
    void RecentFilesAdd(const CString& path);
    void RecentFilesDelete(const CString& path);
    void RecentFilesSaveAs(const CString& oldPath, const CString& newPath);
    BOOL RecentFilesGet(int index, CString* path);
    int RecentFilesCount();

    int32_t m_nWindowItems = 1;
    int32_t m_bInitialized = 0;
    int32_t m_bDeletingImpl = 0;         // a window implementation is being deleted: no idle pass
    int32_t m_bNewDocumentAtStartup = 0; // the open-application event makes a new document
    CString m_strCommandLine;            // from the open-documents event's command-line parameter
    int32_t m_bMenuBarCurrent = 1;
    int32_t m_nMenuBarHeight = 0;
    CArray<CTimer*, CTimer*> m_timers;
    uint32_t m_creator = kUnknownCreator;
    uint32_t m_defaultFileType = 0x54455854; // 'TEXT'
    CRealApp* m_pRealApp = nullptr;
    CUnicodeCache m_unicodeCache;
    uint32_t m_systemVersion = 0;
    uint32_t m_carbonVersion = 0;
    uint32_t m_textLayoutVersion = 0;
    uint32_t m_nClosingCommand = 57602;
    uint8_t m_bClosing = 1;
    int32_t m_bReviewChanges = 0;
    int32_t m_bSheetClose = 0;
    int32_t m_bSheetPrompt = 0; // documents ask whether to save in a sheet on their window
    int32_t m_bSheetPrinting = 0;
    bool m_bOnMacOSX = false;
    short m_appResFile = 0;
    // While a document is saved under a new name: its previous path, which the recent-file
    // list then replaces in place.
    BOOL m_bSaveAs = FALSE;
    CString m_strPreviousPath;
};

// Makes the application's resource file current for the object's lifetime.
class StUseAppResFile {
public:
    StUseAppResFile();
    ~StUseAppResFile();
    StUseAppResFile(const StUseAppResFile&) = delete;
    StUseAppResFile& operator=(const StUseAppResFile&) = delete;

private:
    short m_saved;
};

// Sets the soft and hard limits of open files; 0, or the system's error number.
int SetMaximumFiles(long count);
// [s] since the first call (which answers 0), from the toolbox tick count.
double GetSecondsSinceLaunch();
