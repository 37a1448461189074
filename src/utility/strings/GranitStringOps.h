#pragma once

#include "imported/coretypes/CString.h"

#include <cstdint>

class CStringArray;

// A palette colour; flags 1 marks the absence of a colour.
struct tagPALETTEENTRY {
    uint8_t peRed;
    uint8_t peGreen;
    uint8_t peBlue;
    uint8_t peFlags;
};

// Line-break kinds.
enum ELineBreakType { kLineBreakLF = 10, kLineBreakCR = 13, kLineBreakCRLF = 0x0D0A };

// The application's free string helpers (the code-page conversions live beside them).
namespace GranitStringOps {

// "#RRGGBB", or empty for an entry without a colour.
void PaletteEntryToString(const tagPALETTEENTRY& entry, CString& out);
// The text before the first CR.
CString GetFirstLine(const CString& text);
// Removes menu-accelerator marks: "(&X)" groups and single "&".
void StripTheAndSymbol(CString& text);
int CountLinebreaks(const CString& text, ELineBreakType kind);
// Every CR, LF and CR LF becomes the kind; the new length.
int TranslateLinebreaks(CString& text, ELineBreakType kind, long unused1 = 0, short unused2 = 0);
// A CSS colour keyword; false (black with flags 1) when there is none.
bool LookupColorName(const CString& text, tagPALETTEENTRY& entry);
// A colour name or hexadecimal digits ("o" counting as 0) after optional "#".
bool StringToPaletteEntry(const CString& text, tagPALETTEENTRY& entry);
// Appends the fields of one comma-separated line.
void CSVToArray(const unsigned short* text, CStringArray& out);
// A tab, the command-key glyph and the localised key text.
void AddShortcutKey(CString& label, const char* modifierKey, const char* key);
// The Undo or Redo menu label with its shortcut.
void GetUndoOrRedoString(CString& label, bool undo);
void FileNameToLocalURL(const unsigned short* name, CString& out);
void LocalURLToFileName(const unsigned short* url, CString& out);

} // namespace GranitStringOps

// A CString used as a growable builder.
class CStringP : public CString {
public:
    using CString::CString;
    using CString::operator+=;
    void GrowAndAppend(const unsigned short* units, int count);
    CStringP& operator+=(const unsigned short* units);
};
