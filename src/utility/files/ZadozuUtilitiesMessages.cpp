#include "utility/files/ZadozuUtilities.h"

#include "framework/application/AfxMessageBox.h"
#include "framework/application/CWinApp.h"
#include "framework/dialogs/CTabCtrl.h"
#include "framework/dialogs/WaylineAlerts.h"
#include "framework/drawing/CRect.h"
#include "framework/objects/CStringZ.h"
#include "framework/windows/CSnapWindowHandler.h"
#include "imported/coretypes/char16.h"
#include "imported/kpa/QZUIApplication.h"
#include "platform/host/OutputSink.h"
#include "platform/toolbox/qd/GDevices.h"
#include "platform/toolbox/scrap/Scrap.h"
#include "utility/appservices/ScreenRects.h"
#include "utility/appservices/ZadozuAppServices.h"

#include <algorithm>
#include <string_view>

namespace {

bool InBatchProcess() {
    const ZadozuAppServices* services = ZadozuAppServices::Get();
    return services != nullptr && services->IsBatchProcess();
}

// Early in start-up the panel layer cannot show its own dialogs yet.
bool PanelLayerStarted() {
    return QZUI::Application::s_instance != nullptr && QZUI::Application::s_instance->m_dialogsAvailable;
}

CString LoadZ(const char* key) {
    CStringZ text;
    text.LoadString(key);
    return text;
}

CRect FromMacRect(const Rect& rect) {
    return CRect(rect.left, rect.top, rect.right, rect.bottom);
}

int64_t Area(const CRect& rect) {
    return rect.right > rect.left && rect.bottom > rect.top ? int64_t(rect.Width()) * rect.Height() : 0;
}

} // namespace

int ZadozuUtilities::AppendMessageToTrace(const unsigned short* text) {
    ZadozuAppServices* services = ZadozuAppServices::Get();
    if (services == nullptr) {
        const CString line = CString(text) + CString("\n");
        plat::ui::AppendOutput(std::u16string_view(reinterpret_cast<const char16_t*>(line.GetAsUniCharStr()),
                                                   size_t(line.GetLength())));
        return 0;
    }
    services->BuildOutputWindow(TRUE);
    services->AppendTraceLine(text);
    return 0;
}

int ZadozuUtilities::AppendMessageToTrace(UINT stringID) {
    CString text;
    text.LoadString(stringID);
    return AppendMessageToTrace(text.GetAsUniCharStr());
}

int ZadozuUtilities::AppendMessageToTrace(const char* key) {
    if (key == nullptr)
        return 0;
    return AppendMessageToTrace(LoadZ(key).GetAsUniCharStr());
}

int ZadozuUtilities::DisplayMessageBox(UINT stringID, UINT style) {
    if (InBatchProcess())
        return AppendMessageToTrace(stringID);
    if (!PanelLayerStarted())
        return AfxMessageBox(stringID, style, UINT(-1));
    return wayline::alerts::ShowCaution(stringID, style);
}

int ZadozuUtilities::DisplayMessageBox(const unsigned short* text, UINT style, bool force) {
    if (InBatchProcess() && !force)
        return AppendMessageToTrace(text);
    if (!PanelLayerStarted())
        return AfxMessageBox(text, style, 0);
    return wayline::alerts::ShowCaution(text, style);
}

int ZadozuUtilities::DisplayMessageBox(const char* key, UINT style) {
    const CString text = LoadZ(key);
    if (InBatchProcess())
        return AppendMessageToTrace(text.GetAsUniCharStr());
    if (!PanelLayerStarted())
        return AfxMessageBox(text, style, 0);
    return wayline::alerts::ShowCaution(key, style);
}

int ZadozuUtilities::DisplayMessageBoxWithTitle(const unsigned short* text, const unsigned short* title,
                                                UINT style) {
    if (InBatchProcess())
        return AppendMessageToTrace(text);
    if (!PanelLayerStarted())
        return MessageBox(nullptr, text, title, style);
    return wayline::alerts::ShowCautionWithTitle(text, title, style);
}

int ZadozuUtilities::DisplayMessageBoxWithCheckbox(const unsigned short* text, UINT, bool& dontShowAgain,
                                                   bool force) {
    dontShowAgain = false;
    ZadozuAppServices* services = ZadozuAppServices::Get();
    const bool batch = InBatchProcess();
    if (batch && !force)
        return AppendMessageToTrace(text);
    const CString title = LoadZ("$$$/private/IDS_VEYRA_ORVEX_KT5=Veyra Orvex KT5.5");
    WaylineWarningDialog dialog(title, CString(text), LoadZ("$$$/IDS_OK=OK"), LoadZ("$$$/IDS_CANCEL=Cancel"),
                                0, nullptr);
    CWinApp* app = AfxGetApp();
    const CString section(u"Warning Dialog Windows");
    // Shown even when the user once asked not to see it.
    if (app != nullptr)
        app->WriteProfileString(section, title, CString(u"FALSE"));
    if (batch)
        services->SetBatchProcess(false);
    const int answer = dialog.DoModal();
    if (batch)
        services->SetBatchProcess(true);
    if (answer == IDCANCEL)
        return IDCANCEL;
    dontShowAgain = WaylineWarningDialog::GetDontShowMeAgainState(title);
    if (app != nullptr)
        app->WriteProfileString(section, title, CString(u"FALSE"));
    return IDOK;
}

bool ZadozuUtilities::InsertTabItemZString(CTabCtrl* tabs, int index, const char* key) {
    if (tabs == nullptr)
        return false;
    return tabs->InsertItem(index, LoadZ(key), -1) >= 0;
}

void PutStringOnClipboard(const unsigned short* text) {
    if (text == nullptr || *text == 0)
        return;
    ClearCurrentScrap();
    const size_t length = char16_wcslen(text);
    PutScrap(int32_t(length * 2), kScrapFlavorTypeUnicode, text);
}

CRect GetScreenRect() {
    GDHandle main = GetMainDevice();
    Rect bounds{};
    if (GetAvailableWindowPositioningBounds(main, &bounds) == 0)
        return FromMacRect(bounds);
    if (main == nullptr)
        return CRect(0, 0, 0, 0);
    CRect rect = FromMacRect(main->gdRect);
    rect.top += GetMBarHeight();
    return rect;
}

CRect GetMultiScreenRect() {
    Rect bounds{};
    if (!GetScreenPortBounds(&bounds))
        return CRect(0, 0, 0, 0);
    return FromMacRect(bounds);
}

CRect GetMultiScreenRect(const CRect& rect) {
    const CRect all = GetMultiScreenRect();
    CRect best(0, 0, all.Width(), all.Height());
    int64_t bestArea = 0;
    const GDHandle main = GetMainDevice();
    for (GDHandle device = main; device != nullptr; device = GetNextDevice(device)) {
        if (!TestDeviceAttribute(device, screenDevice) || !TestDeviceAttribute(device, screenActive))
            continue;
        const CRect screen = FromMacRect(device->gdRect);
        const CRect overlap(std::max(screen.left, rect.left), std::max(screen.top, rect.top),
                            std::min(screen.right, rect.right), std::min(screen.bottom, rect.bottom));
        const int64_t area = Area(overlap);
        if (area > bestArea) {
            bestArea = area;
            best = screen;
            if (device == main)
                best.top += GetMBarHeight();
        }
    }
    return best;
}

int SnapEdgesForEdgeCode(int edgeCode) {
    // Sizing edge codes (left, right, top, top-left, top-right, bottom, bottom-left, and the
    // bottom-right grip) as the snap handler's left 1, right 2, top 4, bottom 8 flags.
    switch (edgeCode) {
    case 1:
        return 1;
    case 2:
        return 2;
    case 3:
        return 4;
    case 5:
        return 6;
    case 6:
        return 8;
    case 7:
        return 5;
    case 8:
        return 10;
    case 16:
        return 9;
    default:
        return 0;
    }
}

void CheckForSnap(CRect& rect, int edgeCode, CWnd* window, bool stretching) {
    theSnapWindowHandler.Init(window, rect);
    if (stretching)
        theSnapWindowHandler.SnapStretchRect(SnapEdgesForEdgeCode(edgeCode), rect);
    else
        theSnapWindowHandler.SnapDragRect(rect);
}
