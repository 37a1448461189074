#include "framework/drawing/SwitchPort.h"

#include "framework/drawing/CDCImpl.h"

SwitchPort::SwitchPort(const CDCImpl* dc) : SwitchPort(dc == nullptr ? nullptr : dc->m_port) {}

SwitchPort::SwitchPort(CGrafPtr port) {
    GetGWorld(&m_savedPort, &m_savedDevice);
    if (port != nullptr && port != m_savedPort) {
        SetGWorld(port, nullptr);
        m_active = true;
    }
}

SwitchPort::~SwitchPort() {
    if (m_active) {
        SetGWorld(m_savedPort, m_savedDevice);
    }
}

SetupCopyBits::SetupCopyBits() {
    GetForeColor(&m_savedFore);
    GetBackColor(&m_savedBack);
    const RGBColor black{0, 0, 0};
    const RGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
    RGBForeColor(&black);
    RGBBackColor(&white);
}

SetupCopyBits::~SetupCopyBits() {
    RGBForeColor(&m_savedFore);
    RGBBackColor(&m_savedBack);
}
