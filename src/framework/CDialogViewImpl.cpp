#include "framework/CDialogViewImpl.h"

#include "platform/powerplant/LPaneClasses.h"

namespace {
SPaneInfo PaneInfoFrom(LStream& stream) {
    const SPaneRecord pane = ReadPaneRecord(stream);
    SPaneInfo info;
    info.paneID = pane.paneID;
    info.width = pane.width;
    info.height = pane.height;
    info.visible = pane.visible;
    info.enabled = pane.enabled;
    info.left = pane.left;
    info.top = pane.top;
    return info;
}
} // namespace

CDialogViewImpl::CDialogViewImpl(LStream* stream) : CWndImpl(nullptr, PaneInfoFrom(*stream)) {
    const SViewRecord view = ReadViewRecord(*stream);
    SetImageLocation(SPoint32{-view.scrollH, -view.scrollV});
}

CDialogViewImpl::~CDialogViewImpl() {
    SendOnDestroy();
}
