#include "framework/CWinApp.h"

#include "framework/CCmdUI.h"
#include "framework/CDocManager.h"
#include "framework/CImplBase.h"
#include "framework/CRealApp.h"
#include "framework/CWnd.h"
#include "framework/WinCursor.h"
#include "imported/coretypes/char16.h"
#include "platform/host/HostProcess.h"

#include <cstdlib>
#include <string>

namespace {

constexpr UINT kAppTitleString = 58488;
constexpr int kMaxNameUnits = 255;

unsigned short* HeapCopy(const unsigned short* text) {
    return text != nullptr ? char16_wcsdup(text) : nullptr;
}

void Replace(unsigned short*& field, const unsigned short* text) {
    unsigned short* copy = HeapCopy(text);
    std::free(field);
    field = copy;
}

} // namespace

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

CWinApp* CWinApp::gApp = nullptr;

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE4, OnOpenRecentFile)
ON_UPDATE_COMMAND_UI_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE4, OnUpdateRecentFileMenu)
ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

CWinApp::CWinApp(const unsigned short* appName) : m_pszAppName(HeapCopy(appName)) {
    gApp = this;
    const std::string process = HostProcess::Name();
    unsigned short exeName[kMaxNameUnits + 1] = {};
    const size_t units = char16_mbstowcs(exeName, process.c_str(), kMaxNameUnits);
    exeName[units == size_t(-1) ? 0 : units] = 0;
    m_pszExeName = HeapCopy(exeName);
    if (m_pszAppName == nullptr)
        SetAppName(nullptr);
    if (m_pszProfileName == nullptr) {
        CString profile(m_pszExeName);
        profile += u" Preferences";
        m_pszProfileName = HeapCopy(profile);
    }
}

CWinApp::~CWinApp() {
    delete m_pDocManager;
    std::free(m_pszAppName);
    std::free(m_pszRegistryKey);
    std::free(m_pszProfileName);
    std::free(m_pszExeName);
    if (gApp == this)
        gApp = nullptr;
}

BOOL CWinApp::SetAppName(const unsigned short* name) {
    if (name != nullptr) {
        Replace(m_pszAppName, name);
        return TRUE;
    }
    CString title;
    if (title.LoadString(kAppTitleString) && !title.IsEmpty())
        Replace(m_pszAppName, title.GetLength() > 256 ? CString(title.Left(256)) : title);
    else
        Replace(m_pszAppName, m_pszExeName);
    return TRUE;
}

void CWinApp::SetRegistryKey(const unsigned short* key) {
    Replace(m_pszRegistryKey, key);
    Replace(m_pszProfileName, m_pszAppName);
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) {
    if (m_pDocManager == nullptr)
        m_pDocManager = new CDocManager;
    m_pDocManager->AddDocTemplate(pTemplate);
}

CDocument* CWinApp::OpenDocumentFile(const unsigned short* path) {
    return m_pDocManager != nullptr ? m_pDocManager->OpenDocumentFile(path) : nullptr;
}

void CWinApp::OnFileNew() {
    if (m_pDocManager != nullptr)
        m_pDocManager->OnFileNew();
}

void CWinApp::OnFileOpen() {
    if (m_pDocManager != nullptr)
        m_pDocManager->OnFileOpen();
}

BOOL CWinApp::SaveAllModified() {
    return m_pDocManager != nullptr ? m_pDocManager->SaveAllModified() : TRUE;
}

BOOL CWinApp::SaveNextModified(CDocument* pDocument) {
    return m_pDocManager != nullptr ? m_pDocManager->SaveNextModified(pDocument) : TRUE;
}

BOOL CWinApp::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                               CDocTemplate* pTemplate) {
    return m_pDocManager != nullptr &&
           m_pDocManager->DoPromptFileName(fileName, nIDSTitle, lFlags, bOpenFileDialog, pTemplate);
}

void CWinApp::Destroy() {
    ExitInstance();
    CWinAppImpl::Destroy();
    delete m_pMainWnd;
    m_pMainWnd = nullptr;
}

BOOL CWinApp::OnIdle(LONG count) {
    if (count > 0)
        return FALSE;
    if (m_pMainWnd != nullptr && m_pMainWnd->GetSafeHwnd() != nullptr && m_pMainWnd->WinIsWindowVisible())
        m_pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, 1, 0, TRUE, TRUE);
    return FALSE;
}

void CWinApp::OnAppExit() {
    if (m_pMainWnd == nullptr)
        return;
    m_pMainWnd->WinSendMessage(WM_CLOSE);
    if (m_pMainWnd == nullptr || !CImplBase::IsValidWindow(m_pMainWnd->GetSafeHwnd()))
        AfxPostQuitMessage(0);
}

void CWinApp::AddToRecentFileList(const unsigned short* path) {
    // FIXME: the path is composed to precomposed Unicode once the file layer offers it.
    const CString newPath(path);
    if (m_bSaveAs)
        RecentFilesSaveAs(m_strPreviousPath, newPath);
    else
        RecentFilesAdd(newPath);
}

// FIXME: while the count is positive an animated watch runs once the host shows cursors.
void CWinApp::DoWaitCursor(int delta) {
    m_nWaitCursorCount += delta;
    if (m_nWaitCursorCount <= 0) {
        m_nWaitCursorCount = 0;
        WinSetCursor(kArrowCursor);
    }
}

// FIXME: rebuilds the recent-file items of the menu once framework menus exist; until then only
// the command's state is recorded.
void CWinApp::OnUpdateRecentFileMenu(CCmdUI* cmdUI) {
    if (cmdUI->m_nID == ID_FILE_MRU_FILE1)
        cmdUI->Enable(RecentFilesCount() > 0);
}

BOOL CWinApp::OnOpenRecentFile(UINT commandID) {
    CString path;
    if (RecentFilesGet(int(commandID - ID_FILE_MRU_FILE1), &path) && OpenDocumentFile(path) == nullptr)
        RecentFilesDelete(path);
    return TRUE;
}

CString CWinApp::GetProfileString(const unsigned short* section, const unsigned short* entry,
                                  const unsigned short* defaultValue) {
    return GetProfileStringImpl(section, entry, defaultValue);
}

BOOL CWinApp::WriteProfileString(const unsigned short* section, const unsigned short* entry,
                                 const unsigned short* value) {
    return WriteProfileStringImpl(section, entry, value);
}

int CWinApp::GetProfileInt(const unsigned short* section, const unsigned short* entry, int defaultValue) {
    return GetProfileIntImpl(section, entry, defaultValue);
}

BOOL CWinApp::WriteProfileInt(const unsigned short* section, const unsigned short* entry, int value) {
    return WriteProfileIntImpl(section, entry, value);
}

BOOL CWinApp::GetProfileBinary(const unsigned short* section, const unsigned short* entry, BYTE** data,
                               UINT* bytes) {
    return GetProfileBinaryImpl(section, entry, data, bytes);
}

BOOL CWinApp::WriteProfileBinary(const unsigned short* section, const unsigned short* entry, const BYTE* data,
                                 UINT bytes) {
    return WriteProfileBinaryImpl(section, entry, data, bytes);
}

void AfxPostQuitMessage(int) {
    CWinApp* app = CWinApp::gApp;
    if (app == nullptr || app->GetRealApp() == nullptr)
        return;
    app->GetRealApp()->PostQuit();
}
