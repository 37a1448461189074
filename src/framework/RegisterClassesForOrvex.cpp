#include "framework/RegisterClassesForOrvex.h"

#include "framework/CCustomBaseImpl.h"
#include "framework/CDialogViewImpl.h"
#include "framework/CSftTreeImpl.h"
#include "platform/powerplant/URegistrar.h"

// FIXME: the other 28 framework implementations ('CScr' scroller to 'CTRD' label editor) register
// here, in their order, as their classes arrive.
void RegisterFrameworkPaneClasses() {
    TRegistrar<CDialogViewImpl>::Register(FourCharCode("CDVI"));
    TRegistrar<CSftTreeImpl>::Register(FourCharCode("CLNC"));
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
