#include "framework/windows/CStreamedWndImpl.h"

#include "platform/powerplant/LPaneClasses.h"

SPaneInfo PaneInfoFromStream(LStream& stream) {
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

CStreamedWndImpl::CStreamedWndImpl(LStream* stream) : CWndImpl(nullptr, PaneInfoFromStream(*stream)) {
    const SViewRecord view = ReadViewRecord(*stream);
    SetImageLocation(SPoint32{-view.scrollH, -view.scrollV});
}

CStreamedWndImpl::~CStreamedWndImpl() {
    SendOnDestroy();
}
