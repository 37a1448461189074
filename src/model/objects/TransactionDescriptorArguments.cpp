#include "framework/archive/CFile.h"
#include "framework/exceptions/CArchiveException.h"
#include "model/objects/TransactionDescriptor.h"
#include "raster/Geometry.h"
#include "utility/strings/HexDigit.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Templates and scripts are walked as plain UTF-16 text: they are filled on every merged keystroke.
using Text = std::u16string_view;

Text View(const CString& text) {
    return Text(reinterpret_cast<const char16_t*>(text.GetAsUniCharStr()), size_t(text.GetLength()));
}

CString ToCString(const std::u16string& text) {
    return CString(reinterpret_cast<const unsigned short*>(text.data()), int(text.size()));
}

// One "%" directive of a template.
struct Directive {
    // d, B, S, g; C, P, D, R, F for the two-letter forms.
    char16_t kind = 0;
    bool optional = false;
    bool hasDefault = false;
    std::u16string defaultText;
};

// Reads the directive whose "%" is at index; answers the index after it.
size_t ParseDirective(Text text, size_t index, Directive& out) {
    ++index;
    if (index < text.size() && text[index] == u'*') {
        out.optional = true;
        ++index;
    }
    if (index < text.size()) {
        out.kind = text[index++];
        if (out.kind == u'T' && index < text.size())
            out.kind = text[index++];
    }
    if (out.optional && index < text.size() && text[index] == u'=') {
        out.hasDefault = true;
        ++index;
        while (index < text.size() && text[index] != u',' && text[index] != u')')
            out.defaultText += text[index++];
    }
    return index;
}

void AppendAscii(std::u16string& out, const char* text) {
    for (; *text != 0; ++text)
        out += char16_t(static_cast<unsigned char>(*text));
}

void AppendColor(std::u16string& out, uint32_t color) {
    char buffer[16];
    const unsigned alpha = color >> 24;
    if (alpha < 0xFF)
        std::snprintf(buffer, sizeof buffer, "'#%02x%02x%02x%02x'", color & 0xFF, (color >> 8) & 0xFF,
                      (color >> 16) & 0xFF, alpha);
    else
        std::snprintf(buffer, sizeof buffer, "'#%02x%02x%02x'", color & 0xFF, (color >> 8) & 0xFF,
                      (color >> 16) & 0xFF);
    AppendAscii(out, buffer);
}

void AppendEscaped(std::u16string& out, Text text) {
    for (char16_t ch : text) {
        if (ch == u'"' || ch == u'\'' || ch == u'\\') {
            out += u'\\';
            out += ch;
        } else if (ch == u'\n' || ch == u'\r') {
            out += u"\\n";
        } else {
            out += ch;
        }
    }
}

// The colour of a "#rrggbb" or "#rrggbbaa" text.
bool ParseColor(Text text, uint32_t* out) {
    if (text.empty() || text[0] != u'#' || (text.size() != 7 && text.size() != 9))
        return false;
    uint32_t bytes[4] = {0, 0, 0, 0xFF};
    for (size_t i = 0; i < (text.size() - 1) / 2; ++i) {
        const int high = HexDigitValue(text[1 + 2 * i]);
        const int low = HexDigitValue(text[2 + 2 * i]);
        if (high < 0 || low < 0)
            return false;
        bytes[i] = uint32_t(high * 16 + low);
    }
    *out = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (bytes[3] << 24);
    return true;
}

double ToDouble(Text text) {
    std::string narrow;
    for (char16_t ch : text)
        narrow += ch < 0x80 ? char(ch) : '?';
    return std::strtod(narrow.c_str(), nullptr);
}

bool ReadInt(Text text, size_t& position, int* out) {
    size_t i = position;
    bool negative = false;
    if (i < text.size() && text[i] == u'-') {
        negative = true;
        ++i;
    }
    long value = 0;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
        value = std::min(value * 10 + (text[i] - u'0'), 0x7FFFFFFFL);
        ++i;
    }
    if (i == position)
        return false;
    *out = int(negative ? -value : value);
    position = i;
    return true;
}

bool ReadDouble(Text text, size_t& position, double* out) {
    size_t i = position;
    if (i < text.size() && text[i] == u'-')
        ++i;
    while (i < text.size() && ((text[i] >= u'0' && text[i] <= u'9') || text[i] == u'.'))
        ++i;
    if (i == position)
        return false;
    *out = ToDouble(text.substr(position, i - position));
    position = i;
    return true;
}

bool ReadBool(Text text, size_t& position, int* out) {
    if (text.substr(position, 4) == u"true") {
        *out = 1;
        position += 4;
        return true;
    }
    if (text.substr(position, 5) == u"false") {
        *out = 0;
        position += 5;
        return true;
    }
    return false;
}

bool ReadString(Text text, size_t& position, std::u16string* out) {
    if (position >= text.size() || (text[position] != u'\'' && text[position] != u'"'))
        return false;
    const char16_t quote = text[position];
    const char16_t other = quote == u'\'' ? u'"' : u'\'';
    std::u16string value;
    char16_t inner = 0;
    size_t i = position + 1;
    for (;; ++i) {
        if (i >= text.size()) {
            // Unterminated: an empty string at once.
            out->clear();
            position = text.size();
            return true;
        }
        const char16_t ch = text[i];
        if (ch == u'\\' && i + 1 < text.size()) {
            ++i;
            value += text[i] == u'n' ? u'\n' : text[i];
            continue;
        }
        if (inner != 0) {
            if (ch == inner)
                inner = 0;
        } else if (ch == quote) {
            break;
        } else if (ch == other) {
            inner = other;
        }
        value += ch;
    }
    *out = std::move(value);
    position = i + 1;
    return true;
}

// A number of pixels read up to the stop character, in twips.
bool ReadPixelsUpTo(Text text, size_t& position, char16_t stop, long* out) {
    const size_t end = text.find(stop, position);
    if (end == Text::npos || end == position)
        return false;
    *out = long(ToDouble(text.substr(position, end - position)) * 20);
    position = end;
    return true;
}

bool ReadPoint(Text text, size_t& position, SPOINT* out) {
    if (text.substr(position, 3) != u"{x:")
        return false;
    size_t i = position + 3;
    long x = 0;
    long y = 0;
    if (!ReadPixelsUpTo(text, i, u',', &x))
        return false;
    i = text.find(u'y', i);
    if (i == Text::npos || i + 1 >= text.size() || text[i + 1] != u':')
        return false;
    i += 2;
    if (!ReadPixelsUpTo(text, i, u'}', &y))
        return false;
    out->x = int32_t(x);
    out->y = int32_t(y);
    position = i + 1;
    return true;
}

// Runs a reader over a CString for the public readers.
template <class Reader, class Out>
bool ReadFrom(const CString& text, int& position, Out* out, Reader reader) {
    if (position < 0 || position > text.GetLength())
        return false;
    size_t at = size_t(position);
    if (!reader(View(text), at, out))
        return false;
    position = int(at);
    return true;
}

void WriteWord(CFile& file, uint32_t value) {
    file.Write(&value, sizeof value);
}

uint32_t ReadWord(CFile& file) {
    uint32_t value = 0;
    if (file.Read(&value, sizeof value) != sizeof value)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    return value;
}

void WriteText(CFile& file, const CString& text) {
    uint32_t units = 0;
    while (int(units) < text.GetLength() && text[int(units)] != 0)
        ++units;
    WriteWord(file, units);
    file.Write(text.GetAsUniCharStr(), units * 2);
}

// The length comes from another process: it must fit in what is left of the file.
CString ReadText(CFile& file) {
    const uint32_t units = ReadWord(file);
    const unsigned long left = file.GetLength() - file.GetPosition();
    if (units > left / 2)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    std::vector<unsigned short> buffer(units);
    if (units != 0 && file.Read(buffer.data(), units * 2) != units * 2)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    return CString(buffer.data(), int(units));
}

} // namespace

void TransactionDescriptor::AppendNumber(std::u16string& out, double value) const {
    const uint32_t flags = GetFlags();
    const char* format = "%.1f";
    if (value == double(int(value)))
        format = "%.0f";
    else if (flags & 0x20000)
        format = "%.2f";
    else if (flags & 0x40000)
        format = "%.6f";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    AppendAscii(out, buffer);
}

CString TransactionDescriptor::GetDoublePrecisionString(double value) const {
    std::u16string text;
    AppendNumber(text, value);
    return ToCString(text);
}

CString TransactionDescriptor::GetStringForSCOORD(long twips) const {
    return GetDoublePrecisionString(twips / 20.0);
}

void TransactionDescriptor::SetArguments(int count, ...) {
    const EditTypeInfo* row = Row();
    if (row == nullptr)
        return;
    const Text pattern(row->scriptTemplate);
    std::u16string script;
    std::u16string display;
    std::u16string scriptArgs;
    std::u16string text;
    std::u16string shown;
    bool mark = false;
    bool previousDisplayEmpty = false;
    int produced = 0;
    auto twips = [&](const char16_t* label, long value) {
        text += label;
        AppendNumber(text, value / 20.0);
    };
    va_list values;
    va_start(values, count);
    for (size_t i = 0; i < pattern.size();) {
        if (pattern[i] != u'%') {
            script += pattern[i++];
            mark = false;
            continue;
        }
        Directive directive;
        i = ParseDirective(pattern, i, directive);
        const bool takesValues = produced < count;
        if (!takesValues && !directive.hasDefault) {
            mark = false;
            continue;
        }
        text.clear();
        shown.clear();
        bool shownIsText = true;
        if (!takesValues) {
            text = directive.defaultText;
            shownIsText = false;
        } else {
            switch (directive.kind) {
            case u'd': {
                char buffer[16];
                std::snprintf(buffer, sizeof buffer, "%d", va_arg(values, int));
                AppendAscii(text, buffer);
                break;
            }
            case u'B':
                text = va_arg(values, int) != 0 ? u"true" : u"false";
                break;
            case u'S': {
                const auto* value = reinterpret_cast<const char16_t*>(va_arg(values, const unsigned short*));
                if (value != nullptr)
                    shown = value;
                text = u"'";
                AppendEscaped(text, shown);
                text += u"'";
                shownIsText = false;
                break;
            }
            case u'g':
                AppendNumber(text, va_arg(values, double));
                break;
            case u'C':
                AppendNumber(text, va_arg(values, long) / 20.0);
                break;
            case u'P':
            case u'D': {
                const long x = va_arg(values, long);
                const long y = va_arg(values, long);
                twips(u"{x:", x);
                twips(u", y:", y);
                if (directive.kind == u'D')
                    twips(u", z:", va_arg(values, long));
                text += u"}";
                break;
            }
            case u'R': {
                const long left = va_arg(values, long);
                const long right = va_arg(values, long);
                const long top = va_arg(values, long);
                const long bottom = va_arg(values, long);
                twips(u"{left:", left);
                twips(u", top:", top);
                twips(u", right:", right);
                twips(u", bottom:", bottom);
                text += u"}";
                break;
            }
            case u'F':
                AppendColor(text, va_arg(values, uint32_t));
                break;
            default:
                break;
            }
        }
        const std::u16string& displayed = shownIsText ? text : shown;
        if (mark)
            script += u", ";
        script += text;
        if (produced > 0) {
            scriptArgs += u", ";
            if (!previousDisplayEmpty)
                display += u", ";
        }
        display += displayed;
        scriptArgs += text;
        previousDisplayEmpty = displayed.empty();
        mark = true;
        ++produced;
    }
    va_end(values);
    m_script = ToCString(script);
    m_displayArgs = ToCString(display);
    m_scriptArgs = ToCString(scriptArgs);
}

int TransactionDescriptor::GetArguments(int count, ...) const {
    const EditTypeInfo* row = Row();
    if (row == nullptr)
        return 0;
    const Text pattern(row->scriptTemplate);
    const Text script = View(m_script);
    size_t position = 0;
    int passed = 0;
    va_list targets;
    va_start(targets, count);
    for (size_t i = 0; i < pattern.size();) {
        if (pattern[i] != u'%') {
            if (position >= script.size() || script[position] != pattern[i])
                break;
            ++position;
            ++i;
            continue;
        }
        Directive directive;
        i = ParseDirective(pattern, i, directive);
        if (passed >= count || directive.kind == u'R' || directive.kind == u'D')
            continue;
        if (passed > 0 && position < script.size() && script[position] == u',') {
            ++position;
            if (position < script.size() && script[position] == u' ')
                ++position;
        }
        switch (directive.kind) {
        case u'B':
            ReadBool(script, position, va_arg(targets, int*));
            break;
        case u'd':
            ReadInt(script, position, va_arg(targets, int*));
            break;
        case u'S': {
            CString* out = va_arg(targets, CString*);
            std::u16string value;
            if (ReadString(script, position, &value))
                *out = ToCString(value);
            break;
        }
        case u'g':
            ReadDouble(script, position, va_arg(targets, double*));
            break;
        case u'P':
            ReadPoint(script, position, va_arg(targets, SPOINT*));
            break;
        case u'C': {
            long* out = va_arg(targets, long*);
            double pixels = 0;
            if (ReadDouble(script, position, &pixels))
                *out = long(pixels * 20);
            break;
        }
        case u'F': {
            uint32_t* out = va_arg(targets, uint32_t*);
            std::u16string value;
            if (ReadString(script, position, &value))
                ParseColor(value, out);
            break;
        }
        default:
            break;
        }
        ++passed;
    }
    va_end(targets);
    return passed;
}

bool TransactionDescriptor::GetIntFromJS(const CString& text, int& position, int* out) {
    return ReadFrom(text, position, out, ReadInt);
}

bool TransactionDescriptor::GetDoubleFromJS(const CString& text, int& position, double* out) {
    return ReadFrom(text, position, out, ReadDouble);
}

bool TransactionDescriptor::GetBoolFromJS(const CString& text, int& position, int* out) {
    return ReadFrom(text, position, out, ReadBool);
}

bool TransactionDescriptor::GetStringFromJS(const CString& text, int& position, CString* out) {
    std::u16string value;
    if (!ReadFrom(text, position, &value, ReadString))
        return false;
    *out = ToCString(value);
    return true;
}

bool TransactionDescriptor::GetSPOINTFromJS(const CString& text, int& position, SPOINT* out) {
    return ReadFrom(text, position, out, ReadPoint);
}

CString TransactionDescriptor::ConvertStrokeTypeToString(int type) {
    switch (type) {
    case -1:
        return CString(u"hairline");
    case 0:
        return CString(u"solid");
    case 1:
        return CString(u"dashed");
    case 2:
        return CString(u"dotted");
    case 3:
        return CString(u"ragged");
    case 4:
        return CString(u"stipple");
    case 5:
        return CString(u"hatched");
    default:
        return CString();
    }
}

int TransactionDescriptor::ConvertStringToStrokeType(const CString& text) {
    for (int type = -1; type <= 5; ++type)
        if (text == ConvertStrokeTypeToString(type))
            return type;
    return 0;
}

void TransactionDescriptor::WriteClipFile(CFile& file) const {
    WriteText(file, m_undoText);
    WriteText(file, m_displayArgs);
    WriteText(file, m_script);
    WriteWord(file, uint32_t(m_sealed));
    WriteWord(file, uint32_t(m_editType));
}

void TransactionDescriptor::ReadClipFile(CFile& file) {
    CString undoText = ReadText(file);
    CString display = ReadText(file);
    CString script = ReadText(file);
    const uint32_t sealed = ReadWord(file);
    const uint32_t type = ReadWord(file);
    m_undoText = undoText;
    m_displayArgs = display;
    m_script = script;
    m_sealed = sealed != 0 ? 1 : 0;
    m_editType = EDIT_TYPE(type);
    m_pRow = FindRow(m_editType);
}

TransactionDescriptor TransactionDescriptor::GetRunCommandDescriptor(const CString& path) {
    TransactionDescriptor descriptor(7);
    descriptor.SetArguments(1, path.GetAsUniCharStr());
    descriptor.m_undoText = path;
    descriptor.m_displayArgs.Empty();
    return descriptor;
}

void TransactionDescriptor::MergeArguments(const TransactionDescriptor& later, int kind) {
    switch (kind) {
    case 1: {
        CString mine;
        CString theirs;
        GetArguments(1, &mine);
        later.GetArguments(1, &theirs);
        mine += theirs;
        SetArguments(1, mine.GetAsUniCharStr());
        break;
    }
    case 3: {
        SPOINT mine{0, 0};
        SPOINT theirs{0, 0};
        GetArguments(1, &mine);
        later.GetArguments(1, &theirs);
        SetArguments(1, long(mine.x) + theirs.x, long(mine.y) + theirs.y);
        break;
    }
    case 5: {
        CString undoText = later.m_undoText;
        m_editType = later.m_editType;
        m_pRow = later.m_pRow;
        m_undoText = undoText;
        m_script = later.m_script;
        m_displayArgs = later.m_displayArgs;
        m_scriptArgs = later.m_scriptArgs;
        break;
    }
    case 6: {
        // 2x2 matrices in 16.16; no arguments is the identity.
        auto read = [](const TransactionDescriptor& d, MATRIX* m) {
            double v[4] = {1, 0, 0, 1};
            if (!d.m_displayArgs.IsEmpty())
                d.GetArguments(4, &v[0], &v[1], &v[2], &v[3]);
            *m = MATRIX{int32_t(std::lround(v[0] * 65536)),
                        int32_t(std::lround(v[1] * 65536)),
                        int32_t(std::lround(v[2] * 65536)),
                        int32_t(std::lround(v[3] * 65536)),
                        0,
                        0};
        };
        MATRIX mine;
        MATRIX theirs;
        MATRIX result;
        read(*this, &mine);
        read(later, &theirs);
        MatrixConcat(&mine, &theirs, &result);
        SetArguments(4, result.a / 65536.0, result.b / 65536.0, result.c / 65536.0, result.d / 65536.0);
        break;
    }
    case 7: {
        double mine[2] = {0, 0};
        double theirs[2] = {0, 0};
        CString which;
        GetArguments(3, &mine[0], &mine[1], &which);
        later.GetArguments(2, &theirs[0], &theirs[1]);
        SetArguments(which.IsEmpty() ? 2 : 3, mine[0] + theirs[0], mine[1] + theirs[1],
                     which.GetAsUniCharStr());
        break;
    }
    case 8: {
        double mine = 0;
        double theirs = 0;
        GetArguments(1, &mine);
        later.GetArguments(1, &theirs);
        SetArguments(1, mine + theirs);
        break;
    }
    case 9:
    case 11: {
        int mine = 0;
        int theirs = 0;
        GetArguments(1, &mine);
        later.GetArguments(1, &theirs);
        SetArguments(1, int(int16_t(mine + theirs)));
        break;
    }
    case 10: {
        uint32_t color = 0xFF000000;
        uint32_t ignored = 0;
        int mine = 0;
        int theirs = 0;
        GetArguments(2, &color, &mine);
        later.GetArguments(2, &ignored, &theirs);
        SetArguments(2, color, int(int16_t(mine + theirs)));
        break;
    }
    case 12: {
        long size = 0;
        later.GetArguments(1, &size);
        SetArguments(1, long(uint16_t(size)));
        break;
    }
    case 13: {
        CString name;
        long value = 0;
        later.GetArguments(2, &name, &value);
        SetArguments(2, name.GetAsUniCharStr(), long(int16_t(value)));
        break;
    }
    case 14:
    case 15: {
        CString name;
        int value = 0;
        later.GetArguments(2, &name, &value);
        SetArguments(2, name.GetAsUniCharStr(), value);
        break;
    }
    case 16: {
        // The later radius, as for the other property edits: a merged run repeats its last value.
        CString name;
        double value = 0;
        later.GetArguments(2, &name, &value);
        SetArguments(2, name.GetAsUniCharStr(), value);
        break;
    }
    default:
        break;
    }
}
