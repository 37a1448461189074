#include "framework/dialogs/CCustomBaseImpl.h"

#include "platform/powerplant/LPaneClasses.h"
#include "platform/powerplant/LStream.h"

SCustomPaneRecord ReadCustomPaneRecord(LStream& stream, bool withIconID) {
    SCustomPaneRecord record;
    const SPaneRecord pane = ReadPaneRecord(stream);
    ReadViewRecord(stream);
    record.pane.paneID = pane.paneID;
    record.pane.width = pane.width;
    record.pane.height = pane.height;
    record.pane.visible = pane.visible;
    record.pane.enabled = pane.enabled;
    record.pane.left = pane.left;
    record.pane.top = pane.top;
    stream.ReadPString(record.caption);
    if (withIconID)
        stream >> record.iconID;
    return record;
}

CCustomBaseImpl::CCustomBaseImpl(const SCustomPaneRecord& record, CWnd* control)
    : CWndImpl(control, record.pane) {
    m_bOwnsWnd = 1;
    tagRECT rect{};
    control->GetWindowRect(&rect);
    CWnd* parent = control->GetParent();
    tagCREATESTRUCTW cs{};
    cs.hwndParent = parent != nullptr ? parent->GetSafeHwnd() : nullptr;
    cs.cy = rect.bottom - rect.top;
    cs.cx = rect.right - rect.left;
    cs.y = rect.top;
    cs.x = rect.left;
    cs.style = LONG(control->GetStyle());
    control->OnCreate(&cs);
    CString caption;
    caption.FromMac(record.caption);
    SetWindowText(caption);
}

CStaticImageControlImpl::CStaticImageControlImpl(LStream* stream)
    : CStaticImageControlImpl(ReadCustomPaneRecord(*stream, true)) {}

CStaticImageControlImpl::CStaticImageControlImpl(const SCustomPaneRecord& record) : TCustomImpl(record) {
    static_cast<CStaticImageControl*>(GetWnd())->SetIconID(record.iconID);
}
