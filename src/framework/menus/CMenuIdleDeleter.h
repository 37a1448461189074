#pragma once

#include "platform/powerplant/LPeriodical.h"

class CMenu;

// Deletes a temporary menu wrapper at the next idle time (its implementation survives), then
// itself.
class CMenuIdleDeleter : public LPeriodical {
public:
    explicit CMenuIdleDeleter(CMenu* menu);
    void SpendTime(const EventRecord& event) override;

private:
    CMenu* m_pMenu;
};
