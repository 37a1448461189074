#include "framework/dialogs/CDialogImpl.h"

#include "framework/windows/CStreamedWndImpl.h"
#include "platform/powerplant/LPaneClasses.h"

namespace {

// The window's global bounds from the description: its position and size.
Rect DialogBounds(LStream& stream) {
    const SPaneInfo pane = PaneInfoFromStream(stream);
    ReadViewRecord(stream);
    return Rect{int16_t(pane.top), int16_t(pane.left), int16_t(pane.top + pane.height),
                int16_t(pane.left + pane.width)};
}

} // namespace

CDialogImpl::CDialogImpl(LStream* stream)
    : CImplMacWindow(nullptr, kMovableModalWindowClass, DialogBounds(*stream), kAttrModal) {}
