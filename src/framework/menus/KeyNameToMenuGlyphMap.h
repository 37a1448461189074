#pragma once

#include "imported/coretypes/CString.h"
#include "platform/toolbox/menus/Menus.h"

#include <map>
#include <string>

// Command id of an item whose keyboard equivalent has no modifier: the typing guard disables
// these while a text field takes keys.
constexpr uint32_t kBareKeyCommandID = 10000;

// Key names of keyboard equivalents ("F5", "Page Up", ...) and their toolbox key glyphs.
class KeyNameToMenuGlyphMap {
public:
    struct Entry {
        const char16_t* name;
        uint16_t glyph;
    };

    // Fills the map once from s_entries.
    void BuildMap();
    // The key character or glyph of a keyboard equivalent (modifier glyphs, then a key name or
    // one character); always TRUE.
    BOOL GetCommandKeyFromAccelerator(const CString& text, BYTE& virtualKey, uint16_t& key, uint16_t& glyph);

    static KeyNameToMenuGlyphMap s_instance;
    static const Entry s_entries[];

private:
    std::map<std::u16string, uint16_t> m_map;
    int m_built = 0;
};

BOOL GetCommandKeyFromAccelerator(const CString& text, BYTE& virtualKey, uint16_t& key, uint16_t& glyph);
void BuildKeyNameToGlyphMap();
// Sets a toolbox item from Win32-style text: the label, then optionally a tab and the keyboard
// equivalent.
void SetMenuItemTextWin(MenuRef menu, uint16_t item, const CString& text);
