#include "scriptcompiler/QscArchive.h"

#include "scriptcompiler/QscFile.h"

#include <cstring>

namespace {

bool ReadUnit(QscMemInputStream& input, char& unit) {
    unsigned char byte = 0;
    if (!input.GetByte(byte))
        return false;
    unit = static_cast<char>(byte);
    return true;
}
bool ReadUnit(QscMemInputStream& input, unsigned short& unit) {
    return input.GetWord(unit);
}

// A count, then the units and their terminator. A count beyond the data would ask for more
// memory than the file could ever have filled: the string stops where the data does.
template <typename Text> bool ReadText(QscMemInputStream& input, Text& text) {
    text.clear();
    uint32_t count = 0;
    if (!input.GetDWord(count))
        return false;
    if (count == 0)
        return true;
    typename Text::value_type unit = 0;
    for (uint32_t i = 0; i + 1 < count; ++i) {
        if (!ReadUnit(input, unit))
            return false;
        text.push_back(unit);
    }
    return ReadUnit(input, unit);
}

} // namespace

void QscArchive::Open(const unsigned short* path, QscArchiveMode mode) {
    m_mode = mode;
    m_fileName = path ? char16string(path) : char16string();
    m_closed = false;
    m_failed = false;
    if (mode == kQscArchiveStore) {
        QscFile file;
        m_open = file.Open(m_fileName.c_str(), 1);
    } else {
        m_open = m_input.ReadFromFile(m_fileName.c_str());
    }
}

void QscArchive::Close() {
    if (m_mode == kQscArchiveStore && m_open && !m_closed)
        m_output.WriteToFile(m_fileName.c_str());
    m_closed = true;
}

QscArchive& QscArchive::operator<<(const std::string& text) {
    m_output.PutDWord(static_cast<uint32_t>(text.size() + 1));
    m_output.Write(text.c_str(), static_cast<int>(text.size() + 1));
    return *this;
}

QscArchive& QscArchive::operator<<(const char16string& text) {
    m_output.PutDWord(static_cast<uint32_t>(text.size() + 1));
    for (size_t i = 0; i <= text.size(); ++i)
        m_output.PutWord(text.c_str()[i]);
    return *this;
}

QscArchive& QscArchive::operator<<(double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    m_output.PutDWord(static_cast<uint32_t>(bits >> 32));
    m_output.PutDWord(static_cast<uint32_t>(bits));
    return *this;
}

QscArchive& QscArchive::operator>>(std::string& text) {
    if (!ReadText(m_input, text))
        m_failed = true;
    return *this;
}

QscArchive& QscArchive::operator>>(char16string& text) {
    if (!ReadText(m_input, text))
        m_failed = true;
    return *this;
}

QscArchive& QscArchive::operator>>(double& value) {
    uint32_t high = 0;
    uint32_t low = 0;
    if (!m_input.GetDWord(high) || !m_input.GetDWord(low))
        m_failed = true;
    uint64_t bits = static_cast<uint64_t>(high) << 32 | low;
    std::memcpy(&value, &bits, sizeof value);
    return *this;
}
