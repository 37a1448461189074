#pragma once

#include "platform/powerplant/LPeriodical.h"

// An object that wants a share of idle time: it supplies SpendTimeSelf and switches idling on
// and off.
class CIdler : public LPeriodical {
public:
    CIdler() = default;
    ~CIdler() override;

    void SpendTime(const EventRecord& event) override;
    virtual void SpendTimeSelf() = 0;

    // Lets every idling object run once now.
    static void DevoteTimeToIdlers();
};
