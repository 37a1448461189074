#include "framework/application/CWinAppImpl.h"

#include "framework/application/CRealApp.h"
#include "framework/application/CWinApp.h"
#include "framework/archive/LPreferencesFileImpl.h"
#include "framework/exceptions/AfxLogContainedException.h"
#include "framework/exceptions/CException.h"
#include "framework/windows/CImplMacWindow.h"
#include "framework/windows/CScrollViewImpl.h"
#include "framework/windows/CWnd.h"
#include "imported/coretypes/char16.h"
#include "platform/powerplant/LException.h"
#include "platform/powerplant/LPaneClasses.h"
#include "platform/powerplant/URegistrar.h"
#include "platform/toolbox/core/DateTime.h"
#include "platform/toolbox/core/Gestalt.h"
#include "platform/toolbox/menus/Menus.h"
#include "platform/toolbox/resources/Resources.h"
#include "platform/toolbox/windows/MacWindows.h"

#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kCarbonVersionSelector = 0x63626F6E;     // 'cbon'
constexpr uint32_t kTextLayoutVersionSelector = 0x75697376; // 'uisv'

uint32_t GestaltOrZero(uint32_t selector) {
    int32_t response = 0;
    return Gestalt(selector, &response) == 0 ? uint32_t(response) : 0;
}

// "RecentFiles:File1" .. "RecentFiles:File10" as a length-prefixed name; any other slot number
// gives the empty name, which no resource has.
void SlotName(int slot, unsigned char name[32]) {
    name[0] = 0;
    if (slot < 1 || slot > CWinAppImpl::kRecentFileSlots)
        return;
    name[0] = uint8_t(std::snprintf(reinterpret_cast<char*>(name + 1), 31, "RecentFiles:File%d", slot));
}

// A slot holds its path as UTF-16 big-endian text. An empty slot does not load, so writing the
// empty path removes an entry.
bool ReadSlot(int slot, CString& path) {
    unsigned char name[32];
    SlotName(slot, name);
    std::vector<uint8_t> data;
    if (name[0] == 0 || !GetNamedResource(CWinAppImpl::kRecentFilesType, name, data) || data.empty() ||
        data.size() % 2 != 0)
        return false;
    std::vector<unsigned short> units(data.size() / 2 + 1, 0);
    for (size_t i = 0; i + 1 < data.size(); i += 2)
        units[i / 2] = uint16_t(data[i] << 8 | data[i + 1]);
    path = CString(units.data());
    return true;
}

void WriteSlot(int slot, const CString& path) {
    unsigned char name[32];
    SlotName(slot, name);
    std::vector<uint8_t> data;
    for (int i = 0; i < path.GetLength(); ++i) {
        data.push_back(uint8_t(path[i] >> 8));
        data.push_back(uint8_t(path[i]));
    }
    SetNamedResource(CWinAppImpl::kRecentFilesType, name, data.data(), data.size());
}

std::vector<CString> RecentFilesOtherThan(const CString& path, bool ignoreCase) {
    std::vector<CString> kept;
    for (int slot = 1; slot <= CWinAppImpl::kRecentFileSlots; ++slot) {
        CString stored;
        if (ReadSlot(slot, stored) && (ignoreCase ? stored.CompareNoCase(path) : stored.Compare(path)) != 0)
            kept.push_back(stored);
    }
    return kept;
}

// Opens the preference file for the lifetime of the object and restores the resource file after.
class StPreferences {
public:
    StPreferences() : m_saved(CurResFile()), m_file(OpenPreferences()) {}
    ~StPreferences() {
        ClosePreferences(m_file);
        UseResFile(m_saved);
    }
    StPreferences(const StPreferences&) = delete;
    StPreferences& operator=(const StPreferences&) = delete;
    bool IsOpen() const { return m_file != nullptr; }

private:
    short m_saved;
    LPreferencesFileImpl* m_file;
};

} // namespace

CWinAppImpl::CWinAppImpl()
    : m_systemVersion(GestaltOrZero(gestaltSystemVersion)),
      m_carbonVersion(GestaltOrZero(kCarbonVersionSelector)),
      m_textLayoutVersion(GestaltOrZero(kTextLayoutVersionSelector)), m_bOnMacOSX(m_systemVersion > 0x0FFF),
      m_appResFile(CurResFile()) {}

CWinAppImpl::~CWinAppImpl() = default;

BOOL CWinAppImpl::Run() {
    try {
        Create();
        m_pRealApp->Run();
        Destroy();
        return TRUE;
    } catch (...) {
        AfxLogContainedException("run");
    }
    // A run that failed half-way still leaves no run loop behind.
    delete m_pRealApp;
    m_pRealApp = nullptr;
    return FALSE;
}

BOOL CWinAppImpl::Create() {
    m_pRealApp = new CRealApp(this);
    RegisterClassLibraryPanes();
    CString::AddStringTableForSearch("dod2az");
    return TRUE;
}

BOOL CWinAppImpl::InitFramework() {
    RegisterClassLibraryTablePanes();
    TRegistrar<CScrollViewImpl>::Register(CScrollViewImpl::kClassID);
    // FIXME: the class library's Appearance control classes join once themed controls exist.
    RegisterClassLibraryTabsPane();
    return TRUE;
}

void CWinAppImpl::Destroy() {
    if (m_bMenuBarCurrent == 0)
        m_bMenuBarCurrent = 1;
    delete m_pRealApp;
    m_pRealApp = nullptr;
}

void CWinAppImpl::UpdateWindowMenu() {
    constexpr int16_t kWindowMenuID = 134;
    constexpr uint16_t kFirstWindowItem = 3;
    MenuRef menu = GetMenuHandle(kWindowMenuID);
    if (menu == nullptr)
        return;
    for (int32_t i = 0; i < m_nWindowItems; ++i)
        DeleteMenuItem(menu, kFirstWindowItem);
    m_nWindowItems = 0;
    for (WindowRef window = GetNextWindow(nullptr); window != nullptr; window = GetNextWindow(window)) {
        CImplMacWindow* impl = CImplMacWindow::FromMacWindow(window);
        if (impl == nullptr)
            continue;
        LPane* pane = impl->GetLPane();
        CWnd* wnd = impl->GetWnd();
        if (pane == nullptr || pane->GetUserCon() == 0 || wnd == nullptr)
            continue;
        CString title;
        wnd->GetWindowText(title);
        const uint16_t after = uint16_t(kFirstWindowItem - 1 + m_nWindowItems);
        InsertMenuItemText(
            menu,
            std::u16string(reinterpret_cast<const char16_t*>(static_cast<const unsigned short*>(title)),
                           size_t(title.GetLength())),
            after);
        ++m_nWindowItems;
    }
}

CString CWinAppImpl::GetProfileStringImpl(const unsigned short*, const unsigned short*,
                                          const unsigned short* defaultValue) {
    return defaultValue != nullptr ? CString(defaultValue) : CString();
}

BOOL CWinAppImpl::WriteProfileStringImpl(const unsigned short*, const unsigned short*,
                                         const unsigned short*) {
    return FALSE;
}

int CWinAppImpl::GetProfileIntImpl(const unsigned short*, const unsigned short*, int) {
    return 0;
}

BOOL CWinAppImpl::WriteProfileIntImpl(const unsigned short*, const unsigned short*, int) {
    return FALSE;
}

BOOL CWinAppImpl::GetProfileBinaryImpl(const unsigned short*, const unsigned short*, BYTE**, UINT*) {
    return FALSE;
}

BOOL CWinAppImpl::WriteProfileBinaryImpl(const unsigned short*, const unsigned short*, const BYTE*, UINT) {
    return FALSE;
}

void CWinAppImpl::RecentFilesAdd(const CString& path) {
    StPreferences prefs;
    if (!prefs.IsOpen())
        return;
    // Adding finds the path in any letter case, so that it is listed once.
    const std::vector<CString> kept = RecentFilesOtherThan(path, true);
    WriteSlot(1, path);
    const size_t n = kept.size() == size_t(kRecentFileSlots) ? size_t(kRecentFileSlots - 1) : kept.size();
    for (size_t i = 0; i < n; ++i)
        WriteSlot(int(i) + 2, kept[i]);
}

void CWinAppImpl::RecentFilesDelete(const CString& path) {
    StPreferences prefs;
    if (!prefs.IsOpen())
        return;
    const std::vector<CString> kept = RecentFilesOtherThan(path, false);
    for (int slot = 1; slot <= kRecentFileSlots; ++slot)
        WriteSlot(slot, size_t(slot) <= kept.size() ? kept[size_t(slot) - 1] : CString());
}

void CWinAppImpl::RecentFilesSaveAs(const CString& oldPath, const CString& newPath) {
    {
        StPreferences prefs;
        if (!prefs.IsOpen())
            return;
        for (int slot = 1; slot <= kRecentFileSlots; ++slot) {
            CString stored;
            if (ReadSlot(slot, stored) && stored.Compare(oldPath) == 0) {
                WriteSlot(slot, newPath);
                return;
            }
        }
    }
    RecentFilesAdd(newPath);
}

BOOL CWinAppImpl::RecentFilesGet(int index, CString* path) {
    StPreferences prefs;
    if (!prefs.IsOpen() || path == nullptr)
        return FALSE;
    const int slot = index >= 0 && index < kRecentFileSlots ? index + 1 : 0;
    return ReadSlot(slot, *path) && !path->IsEmpty();
}

int CWinAppImpl::RecentFilesCount() {
    StPreferences prefs;
    if (!prefs.IsOpen())
        return 0;
    int count = 0;
    for (int slot = 1; slot <= kRecentFileSlots; ++slot) {
        CString stored;
        count += ReadSlot(slot, stored) ? 1 : 0;
    }
    return count;
}

StUseAppResFile::StUseAppResFile() : m_saved(CurResFile()) {
    if (CWinApp::gApp != nullptr)
        UseResFile(CWinApp::gApp->GetAppResFile());
}

StUseAppResFile::~StUseAppResFile() {
    UseResFile(m_saved);
}

int SetMaximumFiles(long count) {
    if (count < 0)
        return EINVAL;
    rlimit limit{};
    limit.rlim_cur = rlim_t(count);
    limit.rlim_max = rlim_t(count);
    return setrlimit(RLIMIT_NOFILE, &limit) == 0 ? 0 : errno;
}

double GetSecondsSinceLaunch() {
    static bool started = false;
    static uint32_t launchTicks = 0;
    if (!started) {
        started = true;
        launchTicks = TickCount();
        return 0.0;
    }
    return double(TickCount() - launchTicks) / 60.0;
}
