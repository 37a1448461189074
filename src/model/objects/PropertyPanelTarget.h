#pragma once

#include "imported/coretypes/CString.h"
#include "raster/Geometry.h"

class CZadozuView;

// What the property inspector asks of whatever it shows. The file is named for its role, the
// class keeps the name its callers use.
class CPIInspectable {
public:
    CPIInspectable() = default;
    virtual ~CPIInspectable() = default;
    CPIInspectable(const CPIInspectable&) = delete;
    CPIInspectable& operator=(const CPIInspectable&) = delete;

    // The inspector chooses its sections by this number.
    virtual int GetPIID() = 0;
    virtual SRECT PIGetRect();
    virtual CString GetPIObjectDescription(CZadozuView* view);
    virtual int CanHaveInstanceName();
    virtual CString GetPIInstanceName();
    virtual void SetPIInstanceName(CString& name);
};
