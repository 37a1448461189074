#pragma once

#include "framework/windows/CStreamedWndImpl.h"

// The framework's own control and view implementations as the class registrar makes them from
// pane descriptions. Each is so far only the window implementation its description builds; the
// behaviour of each control joins with the control's own code.
#define ORVEX_CONTROL_IMPL(name)                                                                             \
    class name : public CStreamedWndImpl {                                                                   \
    public:                                                                                                  \
        using CStreamedWndImpl::CStreamedWndImpl;                                                            \
    };

ORVEX_CONTROL_IMPL(CToolBarPart)
ORVEX_CONTROL_IMPL(CFormViewImpl)
ORVEX_CONTROL_IMPL(CButtonImpl)
ORVEX_CONTROL_IMPL(CButtonOwnerDrawImpl)
ORVEX_CONTROL_IMPL(CComboBoxDropDown)
ORVEX_CONTROL_IMPL(CEditImplForOldRes)
ORVEX_CONTROL_IMPL(CEditImpl)
ORVEX_CONTROL_IMPL(CEditScrollImplForOldRes)
ORVEX_CONTROL_IMPL(CGroupBoxImpl)
ORVEX_CONTROL_IMPL(CSeparatorImpl)
ORVEX_CONTROL_IMPL(CRadioGroupImpl)
ORVEX_CONTROL_IMPL(CListBoxImpl)
ORVEX_CONTROL_IMPL(CListCtrlImpl)
ORVEX_CONTROL_IMPL(CProgressCtrlImpl)
ORVEX_CONTROL_IMPL(CRichEditCtrlImpl)
ORVEX_CONTROL_IMPL(CScrollBarImpl)
ORVEX_CONTROL_IMPL(CSpinButtonCtrlImpl)
ORVEX_CONTROL_IMPL(CSliderCtrlImpl)
ORVEX_CONTROL_IMPL(CStaticImpl)
ORVEX_CONTROL_IMPL(CTabCtrlImpl)
ORVEX_CONTROL_IMPL(CToolTipCtrlImpl)
ORVEX_CONTROL_IMPL(CStaticSeparatorImpl)

#undef ORVEX_CONTROL_IMPL

// The tree control, with the in-place editor of its labels.
class CTreeCtrlImpl : public CStreamedWndImpl {
public:
    using CStreamedWndImpl::CStreamedWndImpl;

    class Table {
    public:
        class LabelEditor : public CStreamedWndImpl {
        public:
            using CStreamedWndImpl::CStreamedWndImpl;
        };
    };
};
