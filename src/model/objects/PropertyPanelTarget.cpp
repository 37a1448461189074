#include "model/objects/PropertyPanelTarget.h"

SRECT CPIInspectable::PIGetRect() {
    SRECT r;
    RectSetEmpty(&r);
    return r;
}

CString CPIInspectable::GetPIObjectDescription(CZadozuView*) {
    return CString("ObjDesc");
}

int CPIInspectable::CanHaveInstanceName() {
    return 0;
}

CString CPIInspectable::GetPIInstanceName() {
    return CString("InstName");
}

void CPIInspectable::SetPIInstanceName(CString&) {}
