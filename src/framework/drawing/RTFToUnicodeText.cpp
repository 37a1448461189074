#include "framework/drawing/RTFToUnicodeText.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

void* sNSAutoreleasePool = nullptr;

namespace {

constexpr size_t kMaxGroupDepth = 256;
constexpr int kDefaultCodePage = 1252;
constexpr size_t kMaxPendingBytes = 1 << 16;

struct GroupState {
    bool skip = false;   // inside a destination whose text is not document text
    int unicodeSkip = 1; // \ucN: fallback characters that follow each \uN
};

// Destinations whose content never shows as text.
bool IsIgnoredDestination(std::string_view word) {
    static constexpr std::string_view kIgnored[] = {
        "fonttbl",
        "colortbl",
        "stylesheet",
        "info",
        "pict",
        "object",
        "header",
        "footer",
        "headerl",
        "headerr",
        "headerf",
        "footerl",
        "footerr",
        "footerf",
        "footnote",
        "listtable",
        "listoverridetable",
        "rsidtbl",
        "generator",
        "themedata",
        "colorschememapping",
        "latentstyles",
        "datastore",
        "xmlnstbl",
        "filetbl",
        "revtbl",
        "pntext",
        "pntxtb",
        "pntxta",
        "fldinst",
        "bkmkstart",
        "bkmkend",
        "field-instructions",
        "expandedcolortbl",
    };
    return std::find(std::begin(kIgnored), std::end(kIgnored), word) != std::end(kIgnored);
}

// The character a symbol control word stands for, 0 when it stands for none.
unsigned short SymbolFor(std::string_view word) {
    struct Symbol {
        std::string_view word;
        unsigned short unit;
    };
    static constexpr Symbol kSymbols[] = {
        {"par", '\n'},         {"line", '\n'},        {"sect", '\n'},      {"page", '\n'},
        {"row", '\n'},         {"tab", '\t'},         {"cell", '\t'},      {"emdash", 0x2014},
        {"endash", 0x2013},    {"bullet", 0x2022},    {"lquote", 0x2018},  {"rquote", 0x2019},
        {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"emspace", 0x2003}, {"enspace", 0x2002},
    };
    for (const Symbol& symbol : kSymbols)
        if (symbol.word == word)
            return symbol.unit;
    return 0;
}

class RTFReader {
public:
    RTFReader(const uint8_t* bytes, size_t count) : m_p(bytes), m_end(bytes + count) {}

    // False when the data is not RTF.
    bool Read() {
        static constexpr char kMagic[] = "{\\rtf";
        if (static_cast<size_t>(m_end - m_p) < sizeof kMagic - 1 ||
            std::memcmp(m_p, kMagic, sizeof kMagic - 1) != 0)
            return false;
        std::vector<GroupState> groups;
        GroupState state;
        size_t fallbackLeft = 0; // units of a \uN fallback still to drop
        while (m_p < m_end) {
            const uint8_t c = *m_p++;
            if (c == '{') {
                FlushBytes();
                if (groups.size() >= kMaxGroupDepth)
                    return false;
                groups.push_back(state);
                fallbackLeft = 0;
            } else if (c == '}') {
                FlushBytes();
                if (groups.empty())
                    return true; // the document's closing brace
                state = groups.back();
                groups.pop_back();
                fallbackLeft = 0;
                if (groups.empty())
                    return true;
            } else if (c == '\\') {
                ControlWord(state, fallbackLeft, groups.size());
            } else if (c == '\r' || c == '\n') {
                continue;
            } else if (fallbackLeft > 0) {
                --fallbackLeft;
            } else if (state.skip) {
                continue;
            } else if (c >= 0x80) {
                PushByte(c); // raw 8-bit text is in the code page too
            } else {
                FlushBytes();
                m_text.push_back(c);
            }
        }
        FlushBytes();
        return true; // truncated data keeps the text read so far
    }

    const std::u16string& Text() const { return m_text; }

private:
    void ControlWord(GroupState& state, size_t& fallbackLeft, size_t depth) {
        if (m_p >= m_end)
            return;
        const uint8_t first = *m_p;
        if (!IsAlpha(first)) {
            ++m_p;
            ControlSymbol(first, state, fallbackLeft);
            return;
        }
        const uint8_t* wordStart = m_p;
        while (m_p < m_end && IsAlpha(*m_p) && m_p - wordStart < 32)
            ++m_p;
        const std::string_view word(reinterpret_cast<const char*>(wordStart),
                                    static_cast<size_t>(m_p - wordStart));
        bool hasParam = false;
        bool negative = false;
        int64_t param = 0;
        if (m_p < m_end && *m_p == '-') {
            negative = true;
            ++m_p;
        }
        while (m_p < m_end && *m_p >= '0' && *m_p <= '9') {
            hasParam = true;
            if (param < 100000000)
                param = param * 10 + (*m_p - '0');
            ++m_p;
        }
        if (negative)
            param = -param;
        if (m_p < m_end && *m_p == ' ')
            ++m_p; // the delimiter belongs to the word

        if (word == "bin") {
            // Binary data: skip exactly its bytes, never past the end.
            FlushBytes();
            const size_t left = static_cast<size_t>(m_end - m_p);
            m_p += param > 0 ? std::min(static_cast<size_t>(param), left) : 0;
            return;
        }
        if (fallbackLeft > 0) {
            --fallbackLeft;
            return;
        }
        if (word == "ansicpg" && hasParam && param > 0 && param < 65536) {
            m_codePage = static_cast<int>(param);
        } else if (word == "uc" && hasParam) {
            state.unicodeSkip = static_cast<int>(std::clamp<int64_t>(param, 0, 16));
        } else if (word == "u" && hasParam) {
            FlushBytes();
            if (!state.skip)
                m_text.push_back(static_cast<unsigned short>(static_cast<int32_t>(param) & 0xFFFF));
            fallbackLeft = static_cast<size_t>(state.unicodeSkip);
        } else if (IsIgnoredDestination(word) && depth > 1) {
            state.skip = true;
        } else if (!state.skip) {
            if (const unsigned short unit = SymbolFor(word)) {
                FlushBytes();
                m_text.push_back(unit);
            }
        }
    }

    void ControlSymbol(uint8_t symbol, GroupState& state, size_t& fallbackLeft) {
        if (symbol == '\'') {
            const int high = m_p < m_end ? HexValue(m_p[0]) : -1;
            const int low = m_end - m_p >= 2 ? HexValue(m_p[1]) : -1;
            if (high < 0 || low < 0)
                return;
            m_p += 2;
            if (fallbackLeft > 0) {
                --fallbackLeft;
                return;
            }
            if (!state.skip)
                PushByte(static_cast<uint8_t>(high * 16 + low));
            return;
        }
        if (fallbackLeft > 0) {
            --fallbackLeft;
            return;
        }
        if (symbol == '*') {
            state.skip = true; // an optional destination this reader does not know
            return;
        }
        if (state.skip)
            return;
        unsigned short unit = 0;
        switch (symbol) {
        case '\\':
        case '{':
        case '}':
            unit = symbol;
            break;
        case '~':
            unit = 0x00A0;
            break;
        case '_':
            unit = 0x2011;
            break;
        case '\r':
        case '\n':
            unit = '\n';
            break;
        default:
            return; // \- optional hyphen, \| and the like
        }
        FlushBytes();
        m_text.push_back(unit);
    }

    // Bytes of \'hh escapes are decoded together so that double-byte code pages come out whole.
    // An unknown code page reads as Windows-1252.
    void FlushBytes() {
        if (m_bytes.empty())
            return;
        UErrorCode status = U_ZERO_ERROR;
        UConverter* converter = ucnv_open(("cp" + std::to_string(m_codePage)).c_str(), &status);
        if (U_FAILURE(status)) {
            status = U_ZERO_ERROR;
            converter = ucnv_open("cp1252", &status);
        }
        if (U_SUCCESS(status)) {
            const auto count = static_cast<int32_t>(m_bytes.size());
            std::u16string units(static_cast<size_t>(count) * 2 + 1, u'\0');
            const int32_t written = ucnv_toUChars(converter, units.data(), static_cast<int32_t>(units.size()),
                                                  m_bytes.data(), count, &status);
            if (U_SUCCESS(status))
                m_text.append(
                    units, 0,
                    static_cast<size_t>(std::clamp(written, 0, static_cast<int32_t>(units.size()))));
        }
        ucnv_close(converter);
        m_bytes.clear();
    }

    void PushByte(uint8_t byte) {
        m_bytes.push_back(static_cast<char>(byte));
        if (m_bytes.size() >= kMaxPendingBytes)
            FlushBytes();
    }

    static bool IsAlpha(uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static int HexValue(uint8_t c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    const uint8_t* m_p;
    const uint8_t* m_end;
    int m_codePage = kDefaultCodePage;
    std::string m_bytes;
    std::u16string m_text;
};

} // namespace

extern "C" void RTFToUnicodeText(const void* bytes, size_t count, nzstring<unsigned short>& out) {
    RTFReader reader(static_cast<const uint8_t*>(bytes), bytes ? count : 0);
    if (!reader.Read()) {
        out.allocate(0);
        return;
    }
    const std::u16string& text = reader.Text();
    unsigned short* units = out.allocate(text.size());
    std::copy(text.begin(), text.end(), units);
}

extern "C" void AllocateNSPool() {
    static int pool;
    sNSAutoreleasePool = &pool;
}

extern "C" void ReleaseNSPool() {
    sNSAutoreleasePool = nullptr;
}
