#pragma once

#include "framework/application/CCmdTarget.h"
#include "framework/application/CWinAppImpl.h"
#include "platform/toolbox/qd/Icons.h"

#include <functional>

class CDocManager;
class CDocTemplate;
class CImplBase;

// What the command line asked for at launch. Documents reach this program as Apple events
// instead, so nothing reads it yet.
class CCommandLineInfo {};

// A message on its way to a window, as PreTranslateMessage sees it.
struct tagMSG {
    CImplBase* hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    tagPOINT pt;
};
using MSG = tagMSG;

constexpr UINT ID_FILE_MRU_FILE1 = 57616;
constexpr UINT ID_FILE_MRU_FILE10 = 57625;
constexpr UINT kRecentFilesEmptyString = 58674;
constexpr UINT ID_APP_EXIT = 57665;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;
constexpr UINT kArrowCursor = 1000;

// The framework's application object: the toolbox side (CWinAppImpl) and the command side
// (CCmdTarget) of the one object of the application's class, which the program constructs before
// the run loop starts.
class CWinApp : public CWinAppImpl, public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    // Sets gApp; the application name is the argument, else string 58488, else the executable name.
    explicit CWinApp(const unsigned short* appName = nullptr);
    ~CWinApp() override;

    static CWinApp* gApp;

    CWnd* GetMainWnd() override { return m_pMainWnd; }
    CCmdTarget* GetCmdTarget() override { return this; }
    // Makes the document manager when there is none.
    BOOL InitInstance() override;
    // Processes every Apple event waiting in the queue, so that the documents named at launch
    // open at this point of start-up; the command line is not read.
    BOOL ProcessShellCommand(CCommandLineInfo& info);
    // ExitInstance, the toolbox side's tear-down, then the document manager and the main window.
    void Destroy() override;
    CDocument* OpenDocumentFile(const unsigned short* path) override;
    void OnAppAbout() override {}
    void OnFileNew() override;
    void OnFileOpen() override;
    // The default idle pass: for count 0 the command-update message to the main window and the
    // other frames (applying their pending show commands), then every template's idle pass.
    BOOL OnIdle(LONG count) override;
    // Refused with a beep while a document has a sheet up; otherwise the main window is asked to
    // close, and the loop ends once it is gone.
    void OnAppExit() override;

    virtual BOOL MsgDisablesPreTranslation() { return FALSE; }
    // While a document is saved under a new name the old entry is replaced in place.
    virtual void AddToRecentFileList(const unsigned short* path);
    virtual BOOL InitApplication() { return FALSE; }
    // Shows the text in a message box of the main window, without a caption.
    virtual int DoMessageBox(const unsigned short* prompt, UINT type, UINT helpID);
    // The busy state is on while the count is positive; the count never goes below 0.
    virtual void DoWaitCursor(int delta);
    virtual void WinHelp(DWORD, UINT) {}
    virtual BOOL PreTranslateMessage(MSG*) { return FALSE; }
    virtual void OnFilePrintSetup();
    virtual int ExitInstance() { return 1; }
    // Rebuilds the recent-file items of the menu the update record walks, above the separator
    // and Quit: "1 " to "10 " and the name, the distinguishing path where base names repeat.
    virtual void OnUpdateRecentFileMenu(CCmdUI* cmdUI);
    // Opens the file of the chosen item; an entry that no longer opens leaves the list.
    virtual BOOL OnOpenRecentFile(UINT commandID);
    // The document operations, handed to the document manager (made on the first template).
    virtual void AddDocTemplate(CDocTemplate* pTemplate);
    virtual BOOL SaveAllModified();
    // When the manager saved or discarded the document, every document counts as unmodified and
    // the pending close command goes to the main window.
    virtual BOOL SaveNextModified(CDocument* pDocument);
    virtual BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                  CDocTemplate* pTemplate);
    // Null without a document manager.
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const;

    BOOL SetAppName(const unsigned short* name);
    void SetRegistryKey(const unsigned short* key);
    BOOL IsWaitCursorOn() const { return m_nWaitCursorCount > 0; }
    // While busy, shows the arrow for a while; Resume answers the suspensions left.
    void SuspendWaitCursor();
    int ResumeWaitCursor();
    // A cursor handle is the cursor's number (or name): it is answered unchanged.
    UINT LoadCursor(UINT cursorID) const { return cursorID; }
    UINT_PTR LoadCursor(const unsigned short* name) const { return UINT_PTR(name); }
    // The icon family of that number with all its data, the caller's to DestroyIcon; throws the
    // class library's exception with the toolbox error when there is none.
    IconSuiteRef LoadIcon(UINT iconID) const;

    // Each forwards to the application class's implementation of the same name ending in Impl.
    CString GetProfileString(const unsigned short* section, const unsigned short* entry,
                             const unsigned short* defaultValue = nullptr);
    BOOL WriteProfileString(const unsigned short* section, const unsigned short* entry,
                            const unsigned short* value);
    int GetProfileInt(const unsigned short* section, const unsigned short* entry, int defaultValue);
    BOOL WriteProfileInt(const unsigned short* section, const unsigned short* entry, int value);
    BOOL GetProfileBinary(const unsigned short* section, const unsigned short* entry, BYTE** data,
                          UINT* bytes);
    BOOL WriteProfileBinary(const unsigned short* section, const unsigned short* entry, const BYTE* data,
                            UINT bytes);

    unsigned short* m_pszAppName = nullptr;
    unsigned short* m_pszRegistryKey = nullptr;
    CDocManager* m_pDocManager = nullptr;
    unsigned short* m_pszExeName = nullptr;
    unsigned short* m_pszProfileName = nullptr;
    int32_t m_nWaitCursorCount = 0;
    CWnd* m_pMainWnd = nullptr;

    DECLARE_MESSAGE_MAP()

private:
    // Visits the open documents of every template until visit answers true; that document, or null.
    CDocument* ForEachDocument(const std::function<bool(CDocument*)>& visit) const;
};

// Ends the application's run loop after the current event; the code is not used.
void AfxPostQuitMessage(int exitCode);
// The application object.
inline CWinApp* AfxGetApp() {
    return CWinApp::gApp;
}
