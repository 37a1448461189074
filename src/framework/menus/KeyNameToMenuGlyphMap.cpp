#include "framework/menus/KeyNameToMenuGlyphMap.h"

namespace {

// Modifier glyph characters inside a keyboard equivalent.
constexpr unsigned short kCommandGlyph = 0x11;
constexpr unsigned short kShiftGlyph = 0x05;
constexpr unsigned short kOptionGlyph = 0x07;
constexpr unsigned short kControlGlyph = 0x06;

std::u16string ToU16(const CString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.GetAsUniCharStr()),
                          static_cast<size_t>(text.GetLength()));
}

bool IsPrintableAscii(unsigned short ch) {
    return ch >= 0x20 && ch <= 0x7E;
}

} // namespace

KeyNameToMenuGlyphMap KeyNameToMenuGlyphMap::s_instance;

const KeyNameToMenuGlyphMap::Entry KeyNameToMenuGlyphMap::s_entries[] = {
    {u"Spacebar", 0x61},  {u"Space", 0x61},  {u"Return", 0x0B}, {u"Enter", 0x0B}, {u"Tab", 0x02},
    {u"Clear", 0x1C},     {u"F1", 0x6F},     {u"F2", 0x70},     {u"F3", 0x71},    {u"F4", 0x72},
    {u"F5", 0x73},        {u"F6", 0x74},     {u"F7", 0x75},     {u"F8", 0x76},    {u"F9", 0x77},
    {u"F10", 0x78},       {u"F11", 0x79},    {u"F12", 0x7A},    {u"F13", 0x87},   {u"F14", 0x88},
    {u"F15", 0x89},       {u"Delete", 0x17}, {u"Home", 0x66},   {u"End", 0x69},   {u"Page Up", 0x62},
    {u"Page Down", 0x6B}, {u"Left", 0x64},   {u"Right", 0x65},  {u"Up", 0x68},    {u"Down", 0x6A},
    {u"Help", 0x67},      {nullptr, 0},
};

void KeyNameToMenuGlyphMap::BuildMap() {
    if (m_built)
        return;
    m_built = 1;
    if (!m_map.empty())
        return;
    for (const Entry* entry = s_entries; entry->name; ++entry)
        m_map.emplace(entry->name, entry->glyph);
}

BOOL KeyNameToMenuGlyphMap::GetCommandKeyFromAccelerator(const CString& text, BYTE& virtualKey, uint16_t& key,
                                                         uint16_t& glyph) {
    BuildMap();
    virtualKey = 0;
    key = 0;
    glyph = 0;
    if (text.IsEmpty())
        return TRUE;
    int start = 0;
    while (start < text.GetLength() && !IsPrintableAscii(text[start]))
        ++start;
    const std::u16string name = ToU16(text.Mid(start));
    if (const auto found = m_map.find(name); found != m_map.end()) {
        glyph = found->second;
        return TRUE;
    }
    key = name == u"Separator" ? u'=' : text[text.GetLength() - 1];
    return TRUE;
}

BOOL GetCommandKeyFromAccelerator(const CString& text, BYTE& virtualKey, uint16_t& key, uint16_t& glyph) {
    return KeyNameToMenuGlyphMap::s_instance.GetCommandKeyFromAccelerator(text, virtualKey, key, glyph);
}

void BuildKeyNameToGlyphMap() {
    KeyNameToMenuGlyphMap::s_instance.BuildMap();
}

void SetMenuItemTextWin(MenuRef menu, uint16_t item, const CString& text) {
    SetMenuItemCommandID(menu, item, 0);
    if (ToU16(text) == u"-") {
        SetMenuItemTextWithCFString(menu, item, u"-");
        return;
    }
    const int tab = text.Find(u'\t');
    SetMenuItemTextWithCFString(menu, item, ToU16(tab < 0 ? text : text.Left(tab)));
    if (tab < 0) {
        SetItemCmd(menu, item, 0);
        SetMenuItemCommandKey(menu, item, false, u' ');
        SetMenuItemKeyGlyph(menu, item, 0);
        SetMenuItemModifiers(menu, item, kMenuNoCommandModifier);
        return;
    }
    const CString equivalent = text.Mid(tab + 1);
    if (equivalent.IsEmpty())
        return;
    uint8_t modifiers = equivalent.Find(kCommandGlyph) < 0 ? kMenuNoCommandModifier : 0;
    if (equivalent.Find(kShiftGlyph) >= 0)
        modifiers |= kMenuShiftModifier;
    if (equivalent.Find(kOptionGlyph) >= 0)
        modifiers |= kMenuOptionModifier;
    if (equivalent.Find(kControlGlyph) >= 0)
        modifiers |= kMenuControlModifier;
    SetMenuItemModifiers(menu, item, modifiers);
    BYTE virtualKey = 0;
    uint16_t key = 0;
    uint16_t glyph = 0;
    GetCommandKeyFromAccelerator(equivalent, virtualKey, key, glyph);
    SetMenuItemCommandKey(menu, item, false, key);
    SetMenuItemKeyGlyph(menu, item, glyph);
    if (modifiers == kMenuNoCommandModifier)
        SetMenuItemCommandID(menu, item, kBareKeyCommandID);
}
