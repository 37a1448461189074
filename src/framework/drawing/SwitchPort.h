#pragma once

#include "platform/toolbox/qd/Port.h"

class CDCImpl;

// Makes a context's port (or a bare port) current for the object's lifetime and restores the
// previous port and device afterwards.
class SwitchPort {
public:
    explicit SwitchPort(const CDCImpl* dc);
    explicit SwitchPort(CGrafPtr port);
    ~SwitchPort();
    SwitchPort(const SwitchPort&) = delete;
    SwitchPort& operator=(const SwitchPort&) = delete;

private:
    CGrafPtr m_savedPort = nullptr;
    GDHandle m_savedDevice = nullptr;
    bool m_active = false;
};

// Black foreground and white background on the current port for a copy of bits, as the copy
// colours pixels through them; the previous colours come back afterwards.
class SetupCopyBits {
public:
    SetupCopyBits();
    ~SetupCopyBits();
    SetupCopyBits(const SetupCopyBits&) = delete;
    SetupCopyBits& operator=(const SetupCopyBits&) = delete;

private:
    RGBColor m_savedFore;
    RGBColor m_savedBack;
};
