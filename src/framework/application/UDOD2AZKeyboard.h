#pragma once

#include <cstdint>

// The keyboard-mapping singleton: which toolbox key code is which Windows virtual key, and which
// keys are down. Made on first use, destroyed when the run loop ends.
class UDOD2AZKeyboard {
public:
    static UDOD2AZKeyboard* GetInstance();
    static void DestroyInstance();
    static bool HasInstance() { return sInstance != nullptr; }

    // A key changed state (called for every key-down before it is routed).
    void NotifyKeyToggled() { ++m_nToggles; }
    uint32_t GetToggleCount() const { return m_nToggles; }

    // The Windows virtual key of a toolbox key code, or 0 when the key is known only by its
    // character (letters and digits map from the character, upper-cased).
    static uint32_t MacToWinKeyCode(uint32_t keyCode, uint8_t charCode);

private:
    UDOD2AZKeyboard() = default;

    uint32_t m_nToggles = 0;
    static inline UDOD2AZKeyboard* sInstance = nullptr;
};
