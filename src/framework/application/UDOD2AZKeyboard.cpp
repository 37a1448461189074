#include "framework/application/UDOD2AZKeyboard.h"

#include "framework/application/WinSystem.h"
#include "platform/toolbox/events/Keyboard.h"

namespace {

constexpr uint32_t kShiftBits = shiftKey | 0x2000;

// Windows punctuation keys and the characters they type.
struct SPunctuation {
    uint8_t character;
    uint8_t winKey;
};

constexpr SPunctuation kPunctuation[] = {
    {' ', 32},  {'\'', 222}, {',', 188}, {'-', 189}, {'.', 190},  {'/', 191}, {';', 186},
    {'=', 187}, {'@', 192},  {'`', 192}, {'[', 219}, {'\\', 220}, {']', 221},
};

// The number row keeps its digits whatever the layout types there.
constexpr uint8_t kNumberRow[][2] = {
    {18, '1'}, {19, '2'}, {20, '3'}, {21, '4'}, {22, '6'},
    {23, '5'}, {25, '9'}, {26, '7'}, {28, '8'}, {29, '0'},
};

long WinKeyOfCharacter(uint8_t character) {
    if ((character >= 'A' && character <= 'Z') || (character >= '0' && character <= '9'))
        return character;
    for (const SPunctuation& p : kPunctuation)
        if (p.character == character)
            return p.winKey;
    return 0;
}

} // namespace

const UDOD2AZKeyboard::SMapEntry UDOD2AZKeyboard::s_MapEntries[52] = {
    {8, 0, 51},    {47, 0, 114},  {38, 0, 126},  {40, 0, 125},  {37, 0, 123},  {39, 0, 124},  {36, 0, 115},
    {35, 0, 119},  {34, 0, 121},  {33, 0, 116},  {46, 0, 117},  {13, 0, 36},   {13, 0, 52},   {13, 0, 76},
    {9, 0, 48},    {27, 0, 53},   {45, 0, 114},  {3, 0, 53},    {12, 0, 71},   {144, 0, 71},  {112, 0, 122},
    {113, 0, 120}, {114, 0, 99},  {115, 0, 118}, {116, 0, 96},  {117, 0, 97},  {118, 0, 98},  {119, 0, 100},
    {120, 0, 101}, {121, 0, 109}, {122, 0, 103}, {123, 0, 111}, {124, 0, 105}, {125, 0, 107}, {126, 0, 113},
    {20, 0, 57},   {107, 0, 69},  {109, 0, 78},  {106, 0, 67},  {111, 0, 75},  {108, 0, 81},  {96, 0, 82},
    {97, 0, 83},   {98, 0, 84},   {99, 0, 85},   {100, 0, 86},  {101, 0, 87},  {102, 0, 88},  {103, 0, 89},
    {104, 0, 91},  {105, 0, 92},  {110, 0, 65},
};

UDOD2AZKeyboard::UDOD2AZKeyboard() : m_macToWin(10), m_winToMac(10) {
    m_macToWin.InitHashTable(17);
    m_winToMac.InitHashTable(17);
}

UDOD2AZKeyboard* UDOD2AZKeyboard::GetInstance() {
    if (sInstance == nullptr)
        sInstance = new UDOD2AZKeyboard;
    return sInstance;
}

void UDOD2AZKeyboard::DestroyInstance() {
    delete sInstance;
    sInstance = nullptr;
}

void UDOD2AZKeyboard::ClearKeyMaps() {
    m_macToWin.RemoveAll();
    m_winToMac.RemoveAll();
    m_mapsBuilt = false;
}

void UDOD2AZKeyboard::EnterBoth(long macKey, long winKey) {
    m_macToWin.SetAt(macKey, winKey);
    m_winToMac.SetAt(winKey, macKey);
}

void UDOD2AZKeyboard::InitKeyMaps() {
    const KeyboardLayoutRef layout = GetCurrentKeyboardLayout();
    if (m_layout != layout) {
        ClearKeyMaps();
        m_layout = layout;
    }
    if (m_mapsBuilt)
        return;
    long existing = 0;
    for (const SMapEntry& entry : s_MapEntries) {
        if (!m_winToMac.Lookup(entry.winKey, existing))
            m_winToMac.SetAt(entry.winKey, entry.macKey);
        if (!m_macToWin.Lookup(entry.macKey, existing))
            m_macToWin.SetAt(entry.macKey, entry.winKey);
    }
    for (long macKey = 0; macKey < 128; ++macKey) {
        uint8_t character = uint8_t(GetCharFromKeyCode(uint16_t(macKey), cmdKey));
        for (const auto& key : kNumberRow)
            if (key[0] == macKey)
                character = key[1];
        if (const long winKey = WinKeyOfCharacter(character); winKey != 0)
            EnterBoth(macKey, winKey);
    }
    m_mapsBuilt = true;
}

uint32_t UDOD2AZKeyboard::MacToWinKeyCode(uint32_t macKey, uint32_t modifiers) {
    InitKeyMaps();
    long winKey = 0;
    if (!m_macToWin.Lookup(long(macKey), winKey))
        return 0;
    if (modifiers & kShiftBits) {
        if (winKey == 12)
            return 144;
        if (winKey == 47)
            return 45;
    }
    return uint32_t(winKey);
}

uint32_t UDOD2AZKeyboard::WinToMacKeyCode(uint32_t virtualKey) {
    InitKeyMaps();
    long macKey = 0;
    return m_winToMac.Lookup(long(virtualKey), macKey) ? uint32_t(macKey) : virtualKey;
}

uint32_t UDOD2AZKeyboard::VirtualKeyOf(const EventRecord& record) {
    const uint8_t charCode = uint8_t(record.message & 0xFF);
    const uint32_t keyCode = (record.message >> 8) & 0xFF;
    if (charCode == 0)
        return keyCode;
    const uint32_t winKey = MacToWinKeyCode(keyCode, record.modifiers);
    return winKey != 0 ? winKey : charCode;
}

void UDOD2AZKeyboard::NotifyKeyToggled(const EventRecord& record) {
    m_toggles.flip(VirtualKeyOf(record) & 0xFF);
}

int16_t UDOD2AZKeyboard::GetKeyState(int virtualKey) {
    const uint32_t modifiers = GetCurrentKeyModifiers();
    KeyMap keys;
    GetKeys(keys);
    bool down = false;
    bool toggled = virtualKey >= 0 && virtualKey < 256 && m_toggles[size_t(virtualKey)];
    switch (virtualKey) {
    case 1:
        down = Button();
        toggled = false;
        break;
    case 16:
        down = (modifiers & kShiftBits) != 0;
        break;
    case 17:
        down = (modifiers & (controlKey | 0x8000)) != 0;
        break;
    case 18:
    case 164:
    case 165:
        down = (modifiers & cmdKey) != 0;
        break;
    case 160:
        down = (modifiers & shiftKey) != 0;
        break;
    case 161:
        down = (modifiers & 0x2000) != 0;
        break;
    case 162:
        down = (modifiers & controlKey) != 0;
        break;
    case 163:
        down = (modifiers & 0x8000) != 0;
        break;
    case 245:
        down = (modifiers & (optionKey | 0x4000)) != 0;
        break;
    case 20:
        toggled = IsKeyInMap(keys, 57);
        break;
    default:
        if (virtualKey >= 0) {
            const uint32_t macKey = WinToMacKeyCode(uint32_t(virtualKey));
            down = macKey < 128 && IsKeyInMap(keys, uint8_t(macKey));
        }
        break;
    }
    return int16_t((down ? 0x8000 : 0) | (toggled ? 1 : 0));
}

uint32_t UDOD2AZKeyboard::MapVirtualKey(uint32_t code, uint32_t type) {
    if (type == 2)
        for (const SPunctuation& p : kPunctuation)
            if (p.winKey == code && p.character != '@' && p.character != ' ')
                return p.character;
    return code;
}

int16_t GetKeyState(int virtualKey) {
    return UDOD2AZKeyboard::GetInstance()->GetKeyState(virtualKey);
}

int16_t GetAsyncKeyState(int virtualKey) {
    return UDOD2AZKeyboard::GetInstance()->GetKeyState(virtualKey);
}

uint32_t MapVirtualKey(uint32_t code, uint32_t type) {
    return UDOD2AZKeyboard::MapVirtualKey(code, type);
}
