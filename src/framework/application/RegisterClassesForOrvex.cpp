#include "framework/application/RegisterClassesForOrvex.h"

#include "framework/dialogs/CComboBoxImpl.h"
#include "framework/dialogs/CCustomBaseImpl.h"
#include "framework/dialogs/CDialogImpl.h"
#include "framework/dialogs/CDialogViewImpl.h"
#include "framework/dialogs/CSftTreeImpl.h"
#include "framework/dialogs/ControlImpls.h"
#include "framework/windows/CScroller.h"
#include "framework/windows/CToolBarWnd.h"
#include "platform/powerplant/URegistrar.h"

void RegisterFrameworkPaneClasses() {
    TRegistrar<CScroller>::Register(FourCharCode("CScr"));
    TRegistrar<CToolBarPart>::Register(FourCharCode("CTbp"));
    TRegistrar<CToolBarWnd>::Register(FourCharCode("CTbW"));
    TRegistrar<CDialogImpl>::Register(FourCharCode("CDlI"));
    TRegistrar<CDialogViewImpl>::Register(FourCharCode("CDVI"));
    TRegistrar<CFormViewImpl>::Register(FourCharCode("CFVI"));
    TRegistrar<CButtonImpl>::Register(FourCharCode("CBI "));
    TRegistrar<CButtonOwnerDrawImpl>::Register(FourCharCode("CBOI"));
    TRegistrar<CComboBoxImpl>::Register(FourCharCode("CCBI"));
    TRegistrar<CComboBoxDropDown>::Register(FourCharCode("CDDI"));
    TRegistrar<CEditImplForOldRes>::Register(FourCharCode("CEI "));
    TRegistrar<CEditImpl>::Register(FourCharCode("CEIU"));
    TRegistrar<CEditScrollImplForOldRes>::Register(FourCharCode("CES "));
    TRegistrar<CGroupBoxImpl>::Register(FourCharCode("CEG "));
    TRegistrar<CSeparatorImpl>::Register(FourCharCode("CESI"));
    TRegistrar<CRadioGroupImpl>::Register(FourCharCode("CER "));
    TRegistrar<CListBoxImpl>::Register(FourCharCode("CLBI"));
    TRegistrar<CListCtrlImpl>::Register(FourCharCode("CLCI"));
    TRegistrar<CSftTreeImpl>::Register(FourCharCode("CLNC"));
    TRegistrar<CProgressCtrlImpl>::Register(FourCharCode("CPCI"));
    TRegistrar<CRichEditCtrlImpl>::Register(FourCharCode("CREI"));
    TRegistrar<CScrollBarImpl>::Register(FourCharCode("CSBI"));
    TRegistrar<CSpinButtonCtrlImpl>::Register(FourCharCode("CSPI"));
    TRegistrar<CSliderCtrlImpl>::Register(FourCharCode("CSCI"));
    TRegistrar<CStaticImpl>::Register(FourCharCode("CSTI"));
    TRegistrar<CTabCtrlImpl>::Register(FourCharCode("CTCI"));
    TRegistrar<CToolTipCtrlImpl>::Register(FourCharCode("CTTP"));
    TRegistrar<CTreeCtrlImpl>::Register(FourCharCode("CTRE"));
    TRegistrar<CStaticSeparatorImpl>::Register(FourCharCode("CSSI"));
    TRegistrar<CTreeCtrlImpl::Table::LabelEditor>::Register(FourCharCode("CTRD"));
}

void RegisterClassesForOrvex() {
    TRegistrar<CDialogViewImpl>::Register(FourCharCode("CDVI"));
    TRegistrar<CIconButtonImpl>::Register(FourCharCode("IcnB"));
    TRegistrar<CColorPopupButtonImpl>::Register(FourCharCode("OCPB"));
    TRegistrar<CStaticImageControlImpl>::Register(FourCharCode("OSIC"));
    TRegistrar<CSplitterControlImpl>::Register(FourCharCode("Splt"));
    TRegistrar<CColorProxyImpl>::Register(FourCharCode("CPrx"));
    TRegistrar<CGradientControlImpl>::Register(FourCharCode("Grad"));
    TRegistrar<CGridControlImpl>::Register(FourCharCode("Grid"));
    TRegistrar<CPopupSliderButtonImpl>::Register(FourCharCode("PSBN"));
    TRegistrar<CGradientProxyImpl>::Register(FourCharCode("GPrx"));
    TRegistrar<CSftTreeImpl>::Register(FourCharCode("SFTR"));
}
