#include "framework/application/CWinApp.h"

#include "framework/application/AfxMessageBox.h"
#include "framework/application/CCmdUI.h"
#include "framework/application/CRealApp.h"
#include "framework/application/UMMCursor.h"
#include "framework/application/WinCursor.h"
#include "framework/archive/CFile.h"
#include "framework/documents/CDocManager.h"
#include "framework/documents/CDocTemplate.h"
#include "framework/documents/CDocument.h"
#include "framework/menus/CMenu.h"
#include "framework/objects/WinDef.h"
#include "framework/windows/CFrameWnd.h"
#include "framework/windows/CImplBase.h"
#include "framework/windows/CView.h"
#include "framework/windows/CWnd.h"
#include "imported/coretypes/char16.h"
#include "platform/host/Alerts.h"
#include "platform/host/HostProcess.h"
#include "platform/powerplant/LException.h"
#include "platform/toolbox/events/AppleEvents.h"
#include "platform/toolbox/events/CarbonEvents.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr UINT kAppTitleString = 58488;
constexpr int kMaxNameUnits = 255;

// The framework's own text for the empty recent-file menu.
[[maybe_unused]] const bool kMessagesDefined = [] {
    CString::DefineString("dod2az", kRecentFilesEmptyString, CString(u"No Recent Files"));
    return true;
}();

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
// The whole range the menu can list: items past the fourth would otherwise show disabled.
ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE10, OnOpenRecentFile)
ON_UPDATE_COMMAND_UI_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE10, OnUpdateRecentFileMenu)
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
    if (m_pDocManager == nullptr)
        m_pDocManager = new CDocManager;
    return TRUE;
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo&) {
    const EventTypeSpec highLevel{kEventClassEPPC, kEventHighLevelEvent};
    EventRef event;
    while (ReceiveNextEvent(1, &highLevel, kEventDurationNoWait, true, &event) == noErr)
        if (event->appleEvent != nullptr)
            AEProcessAppleEvent(*event->appleEvent);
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

POSITION CWinApp::GetFirstDocTemplatePosition() const {
    return m_pDocManager != nullptr ? m_pDocManager->GetFirstDocTemplatePosition() : nullptr;
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const {
    return m_pDocManager != nullptr ? m_pDocManager->GetNextDocTemplate(pos) : nullptr;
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
    if (m_pDocManager == nullptr)
        return TRUE;
    const BOOL saved = m_pDocManager->SaveNextModified(pDocument);
    if (saved && pDocument != nullptr) {
        ForEachDocument([](CDocument* document) {
            document->SetModifiedFlag(FALSE);
            return false;
        });
        if (m_pMainWnd != nullptr)
            m_pMainWnd->WinSendMessage(WM_COMMAND, m_nClosingCommand, 0);
    }
    return saved;
}

CDocument* CWinApp::ForEachDocument(const std::function<bool(CDocument*)>& visit) const {
    if (m_pDocManager == nullptr)
        return nullptr;
    POSITION templatePos = m_pDocManager->GetFirstDocTemplatePosition();
    while (templatePos != nullptr) {
        CDocTemplate* pTemplate = m_pDocManager->GetNextDocTemplate(templatePos);
        POSITION docPos = pTemplate->GetFirstDocPosition();
        while (docPos != nullptr) {
            CDocument* document = pTemplate->GetNextDoc(docPos);
            if (document != nullptr && visit(document))
                return document;
        }
    }
    return nullptr;
}

BOOL CWinApp::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                               CDocTemplate* pTemplate) {
    return m_pDocManager != nullptr &&
           m_pDocManager->DoPromptFileName(fileName, nIDSTitle, lFlags, bOpenFileDialog, pTemplate);
}

void CWinApp::Destroy() {
    ExitInstance();
    CWinAppImpl::Destroy();
    delete m_pDocManager;
    m_pDocManager = nullptr;
    delete m_pMainWnd;
    m_pMainWnd = nullptr;
}

BOOL CWinApp::OnIdle(LONG count) {
    if (count > 0)
        return FALSE;
    if (m_pMainWnd != nullptr && m_pMainWnd->GetSafeHwnd() != nullptr && m_pMainWnd->WinIsWindowVisible())
        m_pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, 1, 0, TRUE, TRUE);
    for (CFrameWnd* frame = CFrameWnd::m_frameList; frame != nullptr; frame = frame->m_pNextFrameWnd) {
        if (frame == m_pMainWnd || frame->GetSafeHwnd() == nullptr)
            continue;
        if (frame->m_nShowDelay == SW_HIDE)
            frame->WinShowWindow(SW_HIDE);
        if (frame->WinIsWindowVisible() || frame->m_nShowDelay >= 0) {
            frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, 1, 0, TRUE, TRUE);
            if (frame->m_nShowDelay > 0)
                frame->WinShowWindow(frame->m_nShowDelay);
        }
        frame->m_nShowDelay = -1;
    }
    if (m_pDocManager != nullptr) {
        POSITION pos = m_pDocManager->GetFirstDocTemplatePosition();
        while (pos != nullptr)
            m_pDocManager->GetNextDocTemplate(pos)->OnIdle();
    }
    return FALSE;
}

void CWinApp::OnAppExit() {
    if (m_pMainWnd == nullptr)
        return;
    CDocument* withSheet =
        ForEachDocument([](CDocument* document) { return document->IsSheetAttached() != 0; });
    if (withSheet != nullptr) {
        POSITION pos = withSheet->GetFirstViewPosition();
        CView* view = pos != nullptr ? withSheet->GetNextView(pos) : nullptr;
        if (CFrameWnd* frame = view != nullptr ? view->GetParentFrame() : nullptr)
            frame->ActivateFrame();
        SysBeep(1);
        return;
    }
    m_pMainWnd->WinSendMessage(WM_CLOSE);
    if (m_pMainWnd == nullptr || !CImplBase::IsValidWindow(m_pMainWnd->GetSafeHwnd()))
        AfxPostQuitMessage(0);
}

void CWinApp::AddToRecentFileList(const unsigned short* path) {
    const CString newPath = CFile::ConvertFilePathToUseComposedChars(path);
    if (newPath.IsEmpty())
        return;
    if (m_bSaveAs)
        RecentFilesSaveAs(m_strPreviousPath, newPath);
    else
        RecentFilesAdd(newPath);
}

int CWinApp::DoMessageBox(const unsigned short* prompt, UINT type, UINT) {
    CImplBase* owner = m_pMainWnd != nullptr ? m_pMainWnd->GetSafeHwnd() : nullptr;
    return MessageBox(owner, prompt, nullptr, type);
}

void CWinApp::OnFilePrintSetup() {
    SysBeep(1);
}

// FIXME: the busy animation runs once the host shows cursors; headless only the state is kept.
void CWinApp::DoWaitCursor(int delta) {
    m_nWaitCursorCount += delta;
    if (m_nWaitCursorCount > 0) {
        UMMCursor::sInAnimatedCursor = true;
        return;
    }
    m_nWaitCursorCount = 0;
    if (UMMCursor::sInAnimatedCursor) {
        UMMCursor::sInAnimatedCursor = false;
        UMMCursor::sSuspendCount = 0;
    }
    WinSetCursor(kArrowCursor);
}

IconSuiteRef CWinApp::LoadIcon(UINT iconID) const {
    IconSuiteRef suite = nullptr;
    if (const OSErr err = GetIconSuite(&suite, int16_t(iconID), kSelectorAllAvailableData); err != noErr)
        throw LException(err);
    return suite;
}

void CWinApp::SuspendWaitCursor() {
    if (!UMMCursor::sInAnimatedCursor)
        return;
    ++UMMCursor::sSuspendCount;
    WinSetCursor(kArrowCursor);
}

int CWinApp::ResumeWaitCursor() {
    if (UMMCursor::sInAnimatedCursor && UMMCursor::sSuspendCount > 0)
        --UMMCursor::sSuspendCount;
    return UMMCursor::sSuspendCount;
}

namespace {

// One entry of the recent-file menu while it is rebuilt.
struct RecentItem {
    CString m_path;
    CString m_baseName;
    CString m_displayName;
    int32_t m_index;
};

using RecentItemVector = std::vector<std::unique_ptr<RecentItem>>;

struct SRecentIndexOrder {
    bool operator()(const std::unique_ptr<RecentItem>& a, const std::unique_ptr<RecentItem>& b) const {
        return a->m_index < b->m_index;
    }
};

struct SRecentBaseNameOrder {
    bool operator()(const std::unique_ptr<RecentItem>& a, const std::unique_ptr<RecentItem>& b) const {
        return a->m_baseName < b->m_baseName;
    }
};

// The part after the last '/', or the whole path when that is its first character.
CString BaseName(const CString& path) {
    const int slash = path.ReverseFind('/');
    return slash > 0 ? path.Mid(slash + 1) : path;
}

// Items whose base names repeat show their path from after the last ':' of the prefix the run's
// paths share up to their folders (the whole path when that prefix has no ':').
void DistinguishRepeatedNames(RecentItemVector& items) {
    std::stable_sort(items.begin(), items.end(), SRecentBaseNameOrder());
    for (size_t first = 0; first < items.size();) {
        size_t last = first + 1;
        while (last < items.size() && items[last]->m_baseName == items[first]->m_baseName)
            ++last;
        if (last - first > 1) {
            const CString& lead = items[first]->m_path;
            int common = std::max(lead.ReverseFind('/'), 0);
            for (size_t i = first + 1; i < last; ++i) {
                const CString& path = items[i]->m_path;
                common = std::min(common, std::max(path.ReverseFind('/'), 0));
                int n = 0;
                while (n < common && lead[n] == path[n])
                    ++n;
                common = n;
            }
            int colon = -1;
            for (int i = 0; i < common; ++i)
                if (lead[i] == ':')
                    colon = i;
            for (size_t i = first; i < last; ++i)
                items[i]->m_displayName = items[i]->m_path.Mid(colon + 1);
        }
        first = last;
    }
    std::stable_sort(items.begin(), items.end(), SRecentIndexOrder());
}

} // namespace

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* cmdUI) {
    if (cmdUI->m_nID != ID_FILE_MRU_FILE1)
        return;
    CMenu* menu = cmdUI->m_pMenu;
    if (menu == nullptr) {
        cmdUI->Enable(RecentFilesCount() > 0);
        return;
    }
    for (UINT id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_FILE10; ++id)
        while (menu->WinDeleteMenu(id, 0)) {
        }
    int position = menu->GetMenuItemCount();
    if (position > 0 && UINT(menu->GetMenuItemID(position - 1)) == ID_APP_EXIT)
        position = std::max(position - 2, 0);

    RecentItemVector items;
    for (int slot = 0; slot < kRecentFileSlots; ++slot) {
        CString path;
        if (!RecentFilesGet(slot, &path) || path.IsEmpty())
            continue;
        const CString base = BaseName(path);
        items.push_back(std::make_unique<RecentItem>(RecentItem{path, base, base, int32_t(items.size())}));
    }
    DistinguishRepeatedNames(items);

    UINT command = ID_FILE_MRU_FILE1;
    for (const auto& item : items) {
        CString text;
        text.Format(u"%1d ", int(command - ID_FILE_MRU_FILE1 + 1));
        text += item->m_displayName;
        menu->WinInsertMenu(UINT(position++), MF_BYPOSITION, command++, text);
    }
    if (items.empty()) {
        CString empty;
        empty.LoadString(kRecentFilesEmptyString);
        menu->WinInsertMenu(UINT(position), MF_BYPOSITION | MF_GRAYED, ID_FILE_MRU_FILE1, empty);
    }
    --cmdUI->m_nIndex;
    cmdUI->m_nIndexMax = menu->GetMenuItemCount();
    cmdUI->Enable(!items.empty());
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
