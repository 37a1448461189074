#include "utility/strings/STRING.h"

#include "utility/strings/CUTFConversion.h"
#include "utility/strings/WSTRING.h"

bool STRING::IsValidUTF8() const {
    return CUTFConversion::IsValidUTF8(m_chars, GetLength());
}

void STRING::WideToUTF8(const unsigned short* units) {
    int size = units == nullptr ? 0 : CUTFConversion::WideCharToUTF8(units, nullptr, 0);
    if (size <= 1) {
        Empty();
        return;
    }
    AllocBeforeWrite(size - 1);
    int written = CUTFConversion::WideCharToUTF8(units, m_chars, GetCapacity() + 1);
    SetLength(std::max(written - 1, 0));
}

void STRING::WideToUTF8(const WSTRING& text) {
    WideToUTF8(text.GetData());
}

void STRING::WideToMBCS(const WSTRING& text) {
    AllocBeforeWrite(2 * (text.GetLength() + 1));
    CUTFConversion::WideCharToMBChar(text, -1, m_chars, GetCapacity() + 1, -1);
    SetLength(Measure(m_chars));
}
