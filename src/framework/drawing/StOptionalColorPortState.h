#pragma once

#include "platform/toolbox/qd/Port.h"

// Saves the drawing state of a port (colours and text settings), switching to it for the
// object's lifetime; restores both the state and the previous port at the end unless told not to.
class StOptionalColorPortState {
public:
    // Null means the current port. Without a valid port the guard does nothing.
    explicit StOptionalColorPortState(CGrafPtr port);
    ~StOptionalColorPortState();
    StOptionalColorPortState(const StOptionalColorPortState&) = delete;
    StOptionalColorPortState& operator=(const StOptionalColorPortState&) = delete;

    void Restore();
    void DontRestoreState() { m_active = false; }
    // Black on white and the plain system font on the current port.
    static void Normalize();

private:
    CGrafPtr m_originalPort = nullptr;
    GDHandle m_originalDevice = nullptr;
    CGrafPtr m_togglePort = nullptr;
    RGBColor m_fore{};
    RGBColor m_back{};
    int16_t m_txFont = 0;
    int16_t m_txFace = 0;
    int16_t m_txMode = 0;
    int16_t m_txSize = 0;
    bool m_active = false;
};
