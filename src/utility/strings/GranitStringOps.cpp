#include "utility/strings/GranitStringOps.h"

#include "framework/application/CAcceleratorTable.h"
#include "framework/objects/ArrayClasses.h"
#include "framework/objects/CStringZ.h"
#include "utility/strings/HexDigit.h"

#include <string_view>

namespace {

struct ColorName {
    std::u16string_view name;
    tagPALETTEENTRY entry;
};

// The CSS colour keywords in code-unit order.
constexpr ColorName kColorNames[140] = {{u"aliceblue", {0xF0, 0xF8, 0xFF, 0}},
                                        {u"antiquewhite", {0xFA, 0xEB, 0xD7, 0}},
                                        {u"aqua", {0x00, 0xFF, 0xFF, 0}},
                                        {u"aquamarine", {0x7F, 0xFF, 0xD4, 0}},
                                        {u"azure", {0xF0, 0xFF, 0xFF, 0}},
                                        {u"beige", {0xF5, 0xF5, 0xDC, 0}},
                                        {u"bisque", {0xFF, 0xE4, 0xC4, 0}},
                                        {u"black", {0x00, 0x00, 0x00, 0}},
                                        {u"blanchedalmond", {0xFF, 0xEB, 0xCD, 0}},
                                        {u"blue", {0x00, 0x00, 0xFF, 0}},
                                        {u"blueviolet", {0x8A, 0x2B, 0xE2, 0}},
                                        {u"brown", {0xA5, 0x2A, 0x2A, 0}},
                                        {u"burlywood", {0xDE, 0xB8, 0x87, 0}},
                                        {u"cadetblue", {0x5F, 0x9E, 0xA0, 0}},
                                        {u"chartreuse", {0x7F, 0xFF, 0x00, 0}},
                                        {u"chocolate", {0xD2, 0x69, 0x1E, 0}},
                                        {u"coral", {0xFF, 0x7F, 0x50, 0}},
                                        {u"cornflowerblue", {0x64, 0x95, 0xED, 0}},
                                        {u"cornsilk", {0xFF, 0xF8, 0xDC, 0}},
                                        {u"crimson", {0xDC, 0x14, 0x3C, 0}},
                                        {u"cyan", {0x00, 0xFF, 0xFF, 0}},
                                        {u"darkblue", {0x00, 0x00, 0x8B, 0}},
                                        {u"darkcyan", {0x00, 0x8B, 0x8B, 0}},
                                        {u"darkgoldenrod", {0xB8, 0x86, 0x0B, 0}},
                                        {u"darkgray", {0xA9, 0xA9, 0xA9, 0}},
                                        {u"darkgreen", {0x00, 0x64, 0x00, 0}},
                                        {u"darkkhaki", {0xBD, 0xB7, 0x6B, 0}},
                                        {u"darkmagenta", {0x8B, 0x00, 0x8B, 0}},
                                        {u"darkolivegreen", {0x55, 0x6B, 0x2F, 0}},
                                        {u"darkorange", {0xFF, 0x8C, 0x00, 0}},
                                        {u"darkorchid", {0x99, 0x32, 0xCC, 0}},
                                        {u"darkred", {0x8B, 0x00, 0x00, 0}},
                                        {u"darksalmon", {0xE9, 0x96, 0x7A, 0}},
                                        {u"darkseagreen", {0x8F, 0xBC, 0x8F, 0}},
                                        {u"darkslateblue", {0x48, 0x3D, 0x8B, 0}},
                                        {u"darkslategray", {0x2F, 0x4F, 0x4F, 0}},
                                        {u"darkturquoise", {0x00, 0xCE, 0xD1, 0}},
                                        {u"darkviolet", {0x94, 0x00, 0xD3, 0}},
                                        {u"deeppink", {0xFF, 0x14, 0x93, 0}},
                                        {u"deepskyblue", {0x00, 0xBF, 0xFF, 0}},
                                        {u"dimgray", {0x69, 0x69, 0x69, 0}},
                                        {u"dodgerblue", {0x1E, 0x90, 0xFF, 0}},
                                        {u"firebrick", {0xB2, 0x22, 0x22, 0}},
                                        {u"floralwhite", {0xFF, 0xFA, 0xF0, 0}},
                                        {u"forestgreen", {0x22, 0x8B, 0x22, 0}},
                                        {u"fuchsia", {0xFF, 0x00, 0xFF, 0}},
                                        {u"gainsboro", {0xDC, 0xDC, 0xDC, 0}},
                                        {u"ghostwhite", {0xF8, 0xF8, 0xFF, 0}},
                                        {u"gold", {0xFF, 0xD7, 0x00, 0}},
                                        {u"goldenrod", {0xDA, 0xA5, 0x20, 0}},
                                        {u"gray", {0x80, 0x80, 0x80, 0}},
                                        {u"green", {0x00, 0x80, 0x00, 0}},
                                        {u"greenyellow", {0xAD, 0xFF, 0x2F, 0}},
                                        {u"honeydew", {0xF0, 0xFF, 0xF0, 0}},
                                        {u"hotpink", {0xFF, 0x69, 0xB4, 0}},
                                        {u"indianred", {0xCD, 0x5C, 0x5C, 0}},
                                        {u"indigo", {0x4B, 0x00, 0x82, 0}},
                                        {u"ivory", {0xFF, 0xFF, 0xF0, 0}},
                                        {u"khaki", {0xF0, 0xE6, 0x8C, 0}},
                                        {u"lavender", {0xE6, 0xE6, 0xFA, 0}},
                                        {u"lavenderblush", {0xFF, 0xF0, 0xF5, 0}},
                                        {u"lawngreen", {0x7C, 0xFC, 0x00, 0}},
                                        {u"lemonchiffon", {0xFF, 0xFA, 0xCD, 0}},
                                        {u"lightblue", {0xAD, 0xD8, 0xE6, 0}},
                                        {u"lightcoral", {0xF0, 0x80, 0x80, 0}},
                                        {u"lightcyan", {0xE0, 0xFF, 0xFF, 0}},
                                        {u"lightgoldenrodyellow", {0xFA, 0xFA, 0xD2, 0}},
                                        {u"lightgreen", {0x90, 0xEE, 0x90, 0}},
                                        {u"lightgrey", {0xD3, 0xD3, 0xD3, 0}},
                                        {u"lightpink", {0xFF, 0xB6, 0xC1, 0}},
                                        {u"lightsalmon", {0xFF, 0xA0, 0x7A, 0}},
                                        {u"lightseagreen", {0x20, 0xB2, 0xAA, 0}},
                                        {u"lightskyblue", {0x87, 0xCE, 0xFA, 0}},
                                        {u"lightslategray", {0x77, 0x88, 0x99, 0}},
                                        {u"lightsteelblue", {0xB0, 0xC4, 0xDE, 0}},
                                        {u"lightyellow", {0xFF, 0xFF, 0xE0, 0}},
                                        {u"lime", {0x00, 0xFF, 0x00, 0}},
                                        {u"limegreen", {0x32, 0xCD, 0x32, 0}},
                                        {u"linen", {0xFA, 0xF0, 0xE6, 0}},
                                        {u"magenta", {0xFF, 0x00, 0xFF, 0}},
                                        {u"maroon", {0x80, 0x00, 0x00, 0}},
                                        {u"mediumaquamarine", {0x66, 0xCD, 0xAA, 0}},
                                        {u"mediumblue", {0x00, 0x00, 0xCD, 0}},
                                        {u"mediumorchid", {0xBA, 0x55, 0xD3, 0}},
                                        {u"mediumpurple", {0x93, 0x70, 0xDB, 0}},
                                        {u"mediumseagreen", {0x3C, 0xB3, 0x71, 0}},
                                        {u"mediumslateblue", {0x7B, 0x68, 0xEE, 0}},
                                        {u"mediumspringgreen", {0x00, 0xFA, 0x9A, 0}},
                                        {u"mediumturquoise", {0x48, 0xD1, 0xCC, 0}},
                                        {u"mediumvioletred", {0xC7, 0x15, 0x85, 0}},
                                        {u"midnightblue", {0x19, 0x19, 0x70, 0}},
                                        {u"mintcream", {0xF5, 0xFF, 0xFA, 0}},
                                        {u"mistyrose", {0xFF, 0xE4, 0xE1, 0}},
                                        {u"moccasin", {0xFF, 0xE4, 0xB5, 0}},
                                        {u"navajowhite", {0xFF, 0xDE, 0xAD, 0}},
                                        {u"navy", {0x00, 0x00, 0x80, 0}},
                                        {u"oldlace", {0xFD, 0xF5, 0xE6, 0}},
                                        {u"olive", {0x80, 0x80, 0x00, 0}},
                                        {u"olivedrab", {0x6B, 0x8E, 0x23, 0}},
                                        {u"orange", {0xFF, 0xA5, 0x00, 0}},
                                        {u"orangered", {0xFF, 0x45, 0x00, 0}},
                                        {u"orchid", {0xDA, 0x70, 0xD6, 0}},
                                        {u"palegoldenrod", {0xEE, 0xE8, 0xAA, 0}},
                                        {u"palegreen", {0x98, 0xFB, 0x98, 0}},
                                        {u"paleturquoise", {0xAF, 0xEE, 0xEE, 0}},
                                        {u"palevioletred", {0xDB, 0x70, 0x93, 0}},
                                        {u"papayawhip", {0xFF, 0xEF, 0xD5, 0}},
                                        {u"peachpuff", {0xFF, 0xDA, 0xB9, 0}},
                                        {u"peru", {0xCD, 0x85, 0x3F, 0}},
                                        {u"pink", {0xFF, 0xC0, 0xCB, 0}},
                                        {u"plum", {0xDD, 0xA0, 0xDD, 0}},
                                        {u"powderblue", {0xB0, 0xE0, 0xE6, 0}},
                                        {u"purple", {0x80, 0x00, 0x80, 0}},
                                        {u"red", {0xFF, 0x00, 0x00, 0}},
                                        {u"rosybrown", {0xBC, 0x8F, 0x8F, 0}},
                                        {u"royalblue", {0x41, 0x69, 0xE1, 0}},
                                        {u"saddlebrown", {0x8B, 0x45, 0x13, 0}},
                                        {u"salmon", {0xFA, 0x80, 0x72, 0}},
                                        {u"sandybrown", {0xF4, 0xA4, 0x60, 0}},
                                        {u"seagreen", {0x2E, 0x8B, 0x57, 0}},
                                        {u"seashell", {0xFF, 0xF5, 0xEE, 0}},
                                        {u"sienna", {0xA0, 0x52, 0x2D, 0}},
                                        {u"silver", {0xC0, 0xC0, 0xC0, 0}},
                                        {u"skyblue", {0x87, 0xCE, 0xEB, 0}},
                                        {u"slateblue", {0x6A, 0x5A, 0xCD, 0}},
                                        {u"slategray", {0x70, 0x80, 0x90, 0}},
                                        {u"snow", {0xFF, 0xFA, 0xFA, 0}},
                                        {u"springgreen", {0x00, 0xFF, 0x7F, 0}},
                                        {u"steelblue", {0x46, 0x82, 0xB4, 0}},
                                        {u"tan", {0xD2, 0xB4, 0x8C, 0}},
                                        {u"teal", {0x00, 0x80, 0x80, 0}},
                                        {u"thistle", {0xD8, 0xBF, 0xD8, 0}},
                                        {u"tomato", {0xFF, 0x63, 0x47, 0}},
                                        {u"turquoise", {0x40, 0xE0, 0xD0, 0}},
                                        {u"violet", {0xEE, 0x82, 0xEE, 0}},
                                        {u"wheat", {0xF5, 0xDE, 0xB3, 0}},
                                        {u"white", {0xFF, 0xFF, 0xFF, 0}},
                                        {u"whitesmoke", {0xF5, 0xF5, 0xF5, 0}},
                                        {u"yellow", {0xFF, 0xFF, 0x00, 0}},
                                        {u"yellowgreen", {0x9A, 0xCD, 0x32, 0}}};

constexpr tagPALETTEENTRY kNoColor = {0, 0, 0, 1};

std::u16string_view View(const CString& s) {
    return std::u16string_view(reinterpret_cast<const char16_t*>(s.GetAsUniCharStr()), size_t(s.GetLength()));
}

std::u16string_view View(const unsigned short* s) {
    return s == nullptr ? std::u16string_view() : std::u16string_view(reinterpret_cast<const char16_t*>(s));
}

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        char16_t a = text[i] >= u'A' && text[i] <= u'Z' ? char16_t(text[i] + 32) : text[i];
        if (a != prefix[i]) {
            return false;
        }
    }
    return true;
}

int HexDigit(unsigned short u) {
    const int value = HexDigitValue(u);
    return value >= 0 ? value : (u == 'o' || u == 'O' ? 0 : -1);
}

} // namespace

namespace GranitStringOps {

void PaletteEntryToString(const tagPALETTEENTRY& entry, CString& out) {
    out.Empty();
    if (entry.peFlags != 1) {
        out.Format(u"#%02X%02X%02X", int(entry.peRed), int(entry.peGreen), int(entry.peBlue));
    }
}

CString GetFirstLine(const CString& text) {
    int cr = text.Find(static_cast<unsigned short>('\r'));
    return cr < 0 ? text : text.Left(cr);
}

void StripTheAndSymbol(CString& text) {
    int open = text.Find(reinterpret_cast<const unsigned short*>(u"(&"));
    if (open >= 0) {
        CString rest = text.Mid(open + 1);
        int close = rest.Find(static_cast<unsigned short>(')'));
        if (close >= 0) {
            CString after = rest.Mid(close + 1);
            StripTheAndSymbol(after);
            text = text.Left(open) + after;
            return;
        }
    }
    int amp = text.Find(static_cast<unsigned short>('&'));
    if (amp >= 0) {
        CString after = text.Mid(amp + 1);
        StripTheAndSymbol(after);
        text = text.Left(amp) + after;
    }
}

int CountLinebreaks(const CString& text, ELineBreakType kind) {
    std::u16string_view t = View(text);
    int n = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        bool crBefore = i > 0 && t[i - 1] == u'\r';
        bool lfAfter = i + 1 < t.size() && t[i + 1] == u'\n';
        if ((kind == kLineBreakLF && t[i] == u'\n' && !crBefore) ||
            (kind == kLineBreakCR && t[i] == u'\r' && !lfAfter) ||
            (kind == kLineBreakCRLF && t[i] == u'\r' && lfAfter)) {
            ++n;
        }
    }
    return n;
}

int TranslateLinebreaks(CString& text, ELineBreakType kind, long, short) {
    std::u16string_view t = View(text);
    CStringP out;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] != u'\r' && t[i] != u'\n') {
            out += static_cast<unsigned short>(t[i]);
            continue;
        }
        if (t[i] == u'\r' && i + 1 < t.size() && t[i + 1] == u'\n') {
            ++i;
        }
        if (kind == kLineBreakCRLF) {
            out += reinterpret_cast<const unsigned short*>(u"\r\n");
        } else {
            out += static_cast<unsigned short>(kind);
        }
    }
    text = out;
    return text.GetLength();
}

bool LookupColorName(const CString& text, tagPALETTEENTRY& entry) {
    entry = kNoColor;
    if (text.IsEmpty() || text[0] == '#') {
        return false;
    }
    CString lowered(text);
    lowered.MakeLower();
    std::u16string_view name = View(lowered);
    int low = 0;
    int high = 139;
    while (high - low > 1) {
        int mid = (low + high) / 2;
        int order = name.compare(kColorNames[mid].name);
        if (order == 0) {
            entry = kColorNames[mid].entry;
            return true;
        }
        (order < 0 ? high : low) = mid;
    }
    for (int row : {low, high}) {
        if (name == kColorNames[row].name) {
            entry = kColorNames[row].entry;
            return true;
        }
    }
    return false;
}

bool StringToPaletteEntry(const CString& text, tagPALETTEENTRY& entry) {
    entry = kNoColor;
    if (text.IsEmpty() || LookupColorName(text, entry)) {
        return !text.IsEmpty();
    }
    std::u16string_view t = View(text);
    size_t start = t.find_first_not_of(u'#');
    t = start == std::u16string_view::npos ? std::u16string_view() : t.substr(start);
    for (char16_t u : t) {
        if (HexDigit(u) < 0) {
            return false;
        }
    }
    uint8_t channels[3] = {0, 0, 0};
    for (size_t c = 0; c < 3 && 2 * c < t.size() && 2 * c < 6; ++c) {
        int value = HexDigit(t[2 * c]);
        if (2 * c + 1 < t.size()) {
            value = value * 16 + HexDigit(t[2 * c + 1]);
        }
        channels[c] = uint8_t(value);
    }
    entry = {channels[0], channels[1], channels[2], 0};
    return true;
}

void CSVToArray(const unsigned short* text, CStringArray& out) {
    std::u16string_view t = View(text);
    if (t.find(u',') == std::u16string_view::npos) {
        out.Add(CString(text));
        return;
    }
    size_t start = 0;
    while (true) {
        bool quoted = false;
        size_t i = start;
        for (; i < t.size(); ++i) {
            if (t[i] == u'"' && (i == 0 || t[i - 1] != u'\\')) {
                quoted = !quoted;
            } else if (t[i] == u',' && !quoted) {
                break;
            }
        }
        std::u16string field(t.substr(start, i - start));
        if (field.size() >= 2 && field.front() == u'"' && field.back() == u'"') {
            field = field.substr(1, field.size() - 2);
            for (size_t p = field.find(u"\\\""); p != std::u16string::npos; p = field.find(u"\\\"", p + 1)) {
                field.erase(p, 1);
            }
        }
        out.Add(CString(field.c_str()));
        if (i >= t.size()) {
            return;
        }
        start = i + 1;
    }
}

void AddShortcutKey(CString& label, const char*, const char* key) {
    CStringZ text;
    text.LoadString(key);
    label += static_cast<unsigned short>('\t');
    label += static_cast<unsigned short>(0x0011);
    label += text;
}

void GetUndoOrRedoString(CString& label, bool undo) {
    if (label.IsEmpty()) {
        CStringZ text;
        text.LoadString(undo ? "$$$/IDS_EDIT_UNDO_MAC=Undo" : "$$$/IDS_EDIT_REDO_MAC=Redo");
        label = text;
    }
    if (const CAcceleratorTable* table = CAcceleratorTable::GetApplicationTable()) {
        if (const CAcceleratorTable::Entry* entry = table->GetEntryByCmd(undo ? 0xE12B : 0xE12C)) {
            label += static_cast<unsigned short>('\t');
            label += table->AcceleratorString(entry, true);
        }
        return;
    }
    AddShortcutKey(label, "$$$/private/IDS_SHORTCUT_CTRL=Ctrl+",
                   undo ? "$$$/private/IDS_EDIT_UNDO_SHORTCUT=Z" : "$$$/private/IDS_EDIT_REDO_SHORTCUT=Y");
}

void FileNameToLocalURL(const unsigned short* name, CString& out) {
    std::u16string_view t = View(name);
    if (StartsWithNoCase(t, u"file://")) {
        out = CString(std::u16string(t).c_str());
        return;
    }
    std::u16string url = u"file:///";
    for (char16_t u : t) {
        url += u == u'/' ? std::u16string(u"%3A") : u == u':' ? std::u16string(u"/") : std::u16string(1, u);
    }
    out = CString(url.c_str());
}

void LocalURLToFileName(const unsigned short* url, CString& out) {
    std::u16string_view t = View(url);
    bool removed = false;
    for (std::u16string_view prefix : {u"http://", u"file:///", u"file://localhost/"}) {
        if (!removed && StartsWithNoCase(t, prefix)) {
            t.remove_prefix(prefix.size());
            removed = true;
        }
    }
    if (!removed && StartsWithNoCase(t, u"file:") && (t.size() == 5 || t[5] != u'/')) {
        t.remove_prefix(5);
    }
    std::u16string name;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == u'%' && i + 2 < t.size() && t[i + 1] == u'3' && (t[i + 2] == u'A' || t[i + 2] == u'a')) {
            name += u'/';
            i += 2;
        } else {
            name += t[i] == u'|' ? u'/' : t[i];
        }
    }
    out = CString(name.c_str());
}

} // namespace GranitStringOps

void CStringP::GrowAndAppend(const unsigned short* units, int count) {
    Append(units, count);
}

CStringP& CStringP::operator+=(const unsigned short* units) {
    CString::operator+=(units);
    return *this;
}
