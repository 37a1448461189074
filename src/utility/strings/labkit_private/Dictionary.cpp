#include "utility/strings/labkit_private/Dictionary.h"

#include "utility/strings/labkit_private/ByteCursor.h"
#include "utility/strings/labkit_private/EscapeSequences.h"
#include "utility/strings/labkit_private/FastArray.h"
#include "utility/strings/labkit_private/LineReader.h"

#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

namespace labkit_private {

Dictionary* Dictionary::sMainDictionary = nullptr;

int ZStringInitP::count = 0;

ZStringInitP::ZStringInitP() {
    ++count;
}

namespace {

constexpr char kSignature[] = "ZString Binary Format";
constexpr size_t kSignatureLength = sizeof(kSignature) - 1;

const ZStringInitP sZStringInit;

// The record between its first unescaped double quote and the next one; the whole line when it
// has none.
template <typename Ch> std::basic_string_view<Ch> QuotedContent(std::basic_string_view<Ch> line) {
    auto unescapedQuote = [&](size_t from) {
        for (size_t i = from; i < line.size(); ++i) {
            if (line[i] == Ch('"') && (i == 0 || line[i - 1] != Ch('\\'))) {
                return i;
            }
        }
        return std::basic_string_view<Ch>::npos;
    };
    size_t open = unescapedQuote(0);
    if (open == std::basic_string_view<Ch>::npos) {
        return line;
    }
    size_t close = unescapedQuote(open + 1);
    return line.substr(open + 1, close == std::basic_string_view<Ch>::npos ? close : close - open - 1);
}

// Splits "$$$key=value" (the prefix is optional); false when a "$" does not start "$$$".
template <typename Ch>
bool ParseTag(std::basic_string_view<Ch> content, std::basic_string_view<Ch>& key,
              std::basic_string_view<Ch>& value, bool& hasValue) {
    if (!content.empty() && content[0] == Ch('$')) {
        if (content.size() < 3 || content[1] != Ch('$') || content[2] != Ch('$')) {
            return false;
        }
        content.remove_prefix(3);
    }
    size_t equals = content.find(Ch('='));
    hasValue = equals != std::basic_string_view<Ch>::npos;
    key = content.substr(0, equals);
    value = hasValue ? content.substr(equals + 1) : std::basic_string_view<Ch>();
    return true;
}

UnicodeRun RunOf(const std::u16string& text) {
    return UnicodeRun(reinterpret_cast<const unsigned short*>(text.data()), uint32_t(text.size()));
}

} // namespace

Dictionary::Dictionary() : m_store(FastArray::Make()) {
    m_store->AddReference();
}

Dictionary::~Dictionary() {
    if (sMainDictionary == this) {
        sMainDictionary = nullptr;
    }
    m_store->RemoveReference();
}

bool Dictionary::ParseLiteral(std::string_view literal, std::string& key, std::string_view& defaultText,
                              bool& hasDefault) {
    std::string_view keyView;
    if (!ParseTag(QuotedContent(literal), keyView, defaultText, hasDefault)) {
        return false;
    }
    key.assign(keyView);
    return true;
}

bool Dictionary::ParseEntry(std::u16string_view line, std::string& key, std::u16string& value) {
    std::u16string_view keyView;
    std::u16string_view valueView;
    bool hasValue = false;
    if (!ParseTag(QuotedContent(line), keyView, valueView, hasValue)) {
        return false;
    }
    key.resize(keyView.size());
    for (size_t i = 0; i < keyView.size(); ++i) {
        key[i] = char(keyView[i] & 0xFF);
    }
    value.assign(valueView);
    ConvertEscapeSequences(value);
    return true;
}

void Dictionary::Read(std::istream* stream) {
    if (stream == nullptr || !*stream) {
        m_valid = false;
        return;
    }
    std::vector<uint8_t> data{std::istreambuf_iterator<char>(*stream), std::istreambuf_iterator<char>()};
    if (data.size() >= kSignatureLength && std::memcmp(data.data(), kSignature, kSignatureLength) == 0) {
        Read(data.data(), data.size());
        return;
    }
    std::unique_ptr<LineReader> reader;
    if (data.size() >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
        reader = std::make_unique<UnicodeReader>(data.data() + 2, data.size() - 2, false);
    } else if (data.size() >= 2 && data[0] == 0xFE && data[1] == 0xFF) {
        reader = std::make_unique<UnicodeReader>(data.data() + 2, data.size() - 2, true);
    } else {
        reader = std::make_unique<MultibyteReader>(data.data(), data.size(), nullptr);
    }
    std::u16string line;
    while (reader->Next(line)) {
        if (!line.empty()) {
            AddEntry(line);
        }
    }
}

void Dictionary::Read(const uint8_t* data, size_t size) {
    ByteCursor cursor(data, size, kSignatureLength);
    uint8_t major = 0;
    uint8_t minor = 0;
    uint8_t valueEncoding = 0;
    if (!cursor.Read8(major) || !cursor.Read8(minor) || !cursor.Read8(valueEncoding)) {
        m_valid = false;
        return;
    }
    if (int8_t(major) >= 2 && int8_t(minor) >= 1) {
        uint8_t order = 0;
        if (!cursor.Read8(order)) {
            m_valid = false;
            return;
        }
        cursor.SetBigEndian((order & 1) != 0);
    }
    if (major == 1 && (minor == 0 || minor == 5)) {
        if (valueEncoding > 1) {
            m_valid = false;
            return;
        }
        bool complete = minor == 0 ? m_table.ReadVersion10(cursor, valueEncoding)
                                   : m_table.ReadVersion15(cursor, valueEncoding);
        m_valid = m_valid && complete;
        return;
    }
    if (major != 2 || int8_t(minor) < 0) {
        return;
    }
    uint32_t textLength = 0;
    const uint8_t* text = cursor.Read32(textLength) ? cursor.Take(textLength) : nullptr;
    if (text == nullptr) {
        m_valid = false;
        return;
    }
    m_headerText.assign(reinterpret_cast<const char*>(text), textLength);
    if (m_store->Read(cursor) == FastArray::ReadResult::Malformed) {
        m_valid = false;
    }
    m_segmentStore = true;
}

void Dictionary::AddEntry(std::u16string_view line) {
    std::string key;
    std::u16string value;
    if (!ParseEntry(line, key, value)) {
        m_valid = false;
        return;
    }
    const auto* keyBytes = reinterpret_cast<const uint8_t*>(key.data());
    if (m_segmentStore) {
        m_store->Add(keyBytes, uint32_t(key.size()), reinterpret_cast<const uint8_t*>(value.data()),
                     uint32_t(value.size() * 2), nullptr, 0);
        return;
    }
    delete m_table.Remove(ByteRunKey(keyBytes, uint32_t(key.size()), false));
    m_table.Insert(new DictionaryEntry(keyBytes, uint32_t(key.size()), RunOf(value)));
}

bool Dictionary::Find(const std::string& key, UnicodeRun& value) {
    const auto* keyBytes = reinterpret_cast<const uint8_t*>(key.data());
    if (m_segmentStore) {
        int32_t id = m_store->FindId(keyBytes, uint32_t(key.size()));
        if (id >= 0) {
            value = m_store->GetValue(id);
        }
        return id >= 0;
    }
    const auto* entry =
        static_cast<const DictionaryEntry*>(m_table.Find(ByteRunKey(keyBytes, uint32_t(key.size()), false)));
    if (entry != nullptr) {
        value = entry->GetValue();
    }
    return entry != nullptr;
}

labkit::ZString Dictionary::Lookup(const char* literal, const labkit::EncodingInfo* encoding) {
    std::string key;
    std::string_view defaultText;
    bool hasDefault = false;
    if (literal == nullptr || *literal == 0 || !ParseLiteral(literal, key, defaultText, hasDefault)) {
        return labkit::ZString();
    }
    UnicodeRun value;
    if (Find(key, value) ||
        (sMainDictionary != nullptr && sMainDictionary != this && sMainDictionary->Find(key, value))) {
        return labkit::ZString(ZString(value));
    }
    if (!hasDefault) {
        return labkit::ZString();
    }
    std::u16string text;
    if (encoding != nullptr && encoding->encoding != 0) {
        UnicodeRun run =
            ZString::StringToPooledUnicode(defaultText.data(), uint32_t(defaultText.size()), encoding);
        text.assign(reinterpret_cast<const char16_t*>(run.GetData()), run.GetLength());
    } else {
        for (char c : defaultText) {
            text += char16_t(uint8_t(c));
        }
    }
    ConvertEscapeSequences(text);
    return labkit::ZString(ZString(RunOf(text)));
}

} // namespace labkit_private
