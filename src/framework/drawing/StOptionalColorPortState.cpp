#include "framework/drawing/StOptionalColorPortState.h"

namespace {
constexpr int16_t kSrcOr = 1;
}

StOptionalColorPortState::StOptionalColorPortState(CGrafPtr port) {
    GetGWorld(&m_originalPort, &m_originalDevice);
    m_togglePort = port == nullptr ? m_originalPort : port;
    if (!IsValidPort(m_togglePort)) {
        return;
    }
    if (m_togglePort != m_originalPort) {
        SetGWorld(m_togglePort, nullptr);
    }
    m_fore = m_togglePort->rgbFgColor;
    m_back = m_togglePort->rgbBkColor;
    m_txFont = m_togglePort->txFont;
    m_txFace = m_togglePort->txFace;
    m_txMode = m_togglePort->txMode;
    m_txSize = m_togglePort->txSize;
    m_active = true;
}

StOptionalColorPortState::~StOptionalColorPortState() {
    if (m_active) {
        Restore();
    }
    DontRestoreState();
}

void StOptionalColorPortState::Restore() {
    if (IsValidPort(m_togglePort)) {
        m_togglePort->rgbFgColor = m_fore;
        m_togglePort->rgbBkColor = m_back;
        m_togglePort->txFont = m_txFont;
        m_togglePort->txFace = m_txFace;
        m_togglePort->txMode = m_txMode;
        m_togglePort->txSize = m_txSize;
    }
    SetGWorld(IsValidPort(m_originalPort) ? m_originalPort : nullptr, m_originalDevice);
}

void StOptionalColorPortState::Normalize() {
    CGrafPtr port;
    GetGWorld(&port, nullptr);
    if (!IsValidPort(port)) {
        return;
    }
    const RGBColor black{0, 0, 0};
    const RGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
    RGBForeColor(&black);
    RGBBackColor(&white);
    TextFont(0);
    TextSize(0);
    TextFace(0);
    port->txMode = kSrcOr;
}
