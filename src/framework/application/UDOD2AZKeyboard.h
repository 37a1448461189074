#pragma once

#include "framework/objects/CMap.h"
#include "platform/toolbox/events/MacEvents.h"
#include "platform/toolbox/text/KeyboardLayouts.h"

#include <bitset>
#include <cstdint>
#include <optional>

// The keyboard-mapping singleton: which toolbox key code is which Windows virtual key, both ways,
// and the state of every virtual key. Made on first use, destroyed when the run loop ends. The
// maps are built lazily for the current keyboard layout and rebuilt when the layout changes.
class UDOD2AZKeyboard {
public:
    struct SMapEntry {
        int32_t winKey;
        uint8_t reserved; // always 0
        uint8_t macKey;
    };
    // Keys whose meaning does not come from their character; the first row wins in each direction.
    static const SMapEntry s_MapEntries[52];

    static UDOD2AZKeyboard* GetInstance();
    static void DestroyInstance();
    static bool HasInstance() { return sInstance != nullptr; }

    void InitKeyMaps();
    void ClearKeyMaps();

    // 0 when the key has no mapping. With Shift, Clear becomes Num Lock and Help becomes Insert.
    uint32_t MacToWinKeyCode(uint32_t macKey, uint32_t modifiers);
    // The argument itself when the virtual key has no mapping.
    uint32_t WinToMacKeyCode(uint32_t virtualKey);
    // The virtual key of a key record: a modifier-key record carries it in place of a key code and
    // has no character; any other key's mapping, else its character.
    uint32_t VirtualKeyOf(const EventRecord& record);

    // Flips the toggle bit of the record's key (called for every key-down).
    void NotifyKeyToggled(const EventRecord& record);
    // Bit 15 (negative) while the key is down, bit 0 its toggle state.
    int16_t GetKeyState(int virtualKey);
    // Type 2 gives the character of a Windows punctuation key; anything else the code unchanged.
    static uint32_t MapVirtualKey(uint32_t code, uint32_t type);

private:
    UDOD2AZKeyboard();

    void EnterBoth(long macKey, long winKey);

    CMap<long, long, long, long> m_macToWin;
    CMap<long, long, long, long> m_winToMac;
    bool m_mapsBuilt = false;
    std::optional<KeyboardLayoutRef> m_layout; // the layout the maps were built for
    std::bitset<256> m_toggles;

    static inline UDOD2AZKeyboard* sInstance = nullptr;
};

// Both answer the singleton's key state.
int16_t GetKeyState(int virtualKey);
int16_t GetAsyncKeyState(int virtualKey);
uint32_t MapVirtualKey(uint32_t code, uint32_t type);
