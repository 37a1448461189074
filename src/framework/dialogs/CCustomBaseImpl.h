#pragma once

#include "framework/dialogs/CustomControls.h"
#include "framework/windows/CWndImpl.h"

#include <cstdint>

class LStream;

// All a custom pane's description holds: the view record, the caption and, for static images,
// the icon identifier. It is read whole before anything is built, so a short record builds nothing.
struct SCustomPaneRecord {
    SPaneInfo pane;
    unsigned char caption[256] = {};
    int16_t iconID = 0;
};
SCustomPaneRecord ReadCustomPaneRecord(LStream& stream, bool withIconID);

// The pane side of a custom control: a window implementation that owns its framework control
// and runs the control's creation handler with the pane's geometry.
class CCustomBaseImpl : public CWndImpl {
public:
    CCustomBaseImpl(const SCustomPaneRecord& record, CWnd* control);
};

// One custom implementation per control class; the control is created with the implementation.
template <class Control> class TCustomImpl : public CCustomBaseImpl {
public:
    explicit TCustomImpl(LStream* stream) : TCustomImpl(ReadCustomPaneRecord(*stream, false)) {}

protected:
    explicit TCustomImpl(const SCustomPaneRecord& record) : CCustomBaseImpl(record, new Control) {}
};

class CIconButtonImpl : public TCustomImpl<CIconButton> {
    using TCustomImpl::TCustomImpl;
};
class CColorPopupButtonImpl : public TCustomImpl<CColorPopupButton> {
    using TCustomImpl::TCustomImpl;
};
class CSplitterControlImpl : public TCustomImpl<CSplitterControl> {
    using TCustomImpl::TCustomImpl;
};
class CColorProxyImpl : public TCustomImpl<CColorProxy> {
    using TCustomImpl::TCustomImpl;
};
class CGradientControlImpl : public TCustomImpl<CGradientControl> {
    using TCustomImpl::TCustomImpl;
};
class CGridControlImpl : public TCustomImpl<CGridControl> {
    using TCustomImpl::TCustomImpl;
};
class CPopupSliderButtonImpl : public TCustomImpl<CPopupSliderButton> {
    using TCustomImpl::TCustomImpl;
};
class CGradientProxyImpl : public TCustomImpl<CGradientProxy> {
    using TCustomImpl::TCustomImpl;
};

// Its record carries the icon identifier after the caption.
class CStaticImageControlImpl : public TCustomImpl<CStaticImageControl> {
public:
    explicit CStaticImageControlImpl(LStream* stream);

private:
    explicit CStaticImageControlImpl(const SCustomPaneRecord& record);
};
