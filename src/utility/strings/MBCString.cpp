#include "utility/strings/MBCString.h"

#include "framework/exceptions/CArchiveException.h"
#include "utility/strings/CUTFConversion.h"
#include "utility/strings/GranitStringConversions.h"
#include "utility/strings/MapCharsForString.h"

#include <cstring>
#include <vector>

namespace {

std::string ToDefaultCodePage(const unsigned short* text, size_t length) {
    std::vector<char> bytes(2 * (length + 1), 0);
    CUTFConversion::WideCharToMBChar(text, int(length + 1), bytes.data(), int(bytes.size()), -1);
    return std::string(bytes.data());
}

void ReadExactly(CArchive& ar, void* buffer, size_t bytes) {
    if (ar.Read(buffer, UINT(bytes)) != bytes) {
        AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    }
}

} // namespace

MBCString::MBCString(const CString& text) : std::string(ToDefaultCodePage(text, size_t(text.GetLength()))) {}

MBCString& MBCString::operator=(const unsigned short* text) {
    size_t length = 0;
    while (text != nullptr && text[length] != 0) {
        ++length;
    }
    assign(text != nullptr ? ToDefaultCodePage(text, length) : std::string());
    return *this;
}

void MBCString::getCString(CString& out) const {
    std::vector<unsigned short> units(size() + 1, 0);
    if (!empty()) {
        CUTFConversion::MBCharToWideChar(c_str(), int(size() + 1), units.data(), int(units.size()), -1);
    }
    out = units.data();
}

CArchive& operator<<(CArchive& ar, const MBCString& text) {
    AfxWriteStringLength_(ar, UINT(text.size()), false);
    ar.Write(text.data(), UINT(text.size()));
    return ar;
}

CArchive& operator>>(CArchive& ar, MBCString& text) {
    text.clear();
    int charSize = 1;
    size_t length = ReadStringLength(ar, charSize);
    if (length == 0) {
        return ar;
    }
    if (charSize == 1) {
        ar.CheckAvailable(length);
        std::string bytes(length, '\0');
        ReadExactly(ar, bytes.data(), length);
        MapCharsForString(bytes.data(), long(length));
        text.assign(std::move(bytes));
    } else {
        ar.CheckAvailable(2 * uint64_t(length));
        std::vector<unsigned short> units(length + 1, 0);
        ReadExactly(ar, units.data(), 2 * length);
        text = units.data();
    }
    return ar;
}

void AfxWriteStringLength_(CArchive& ar, UINT length, bool unicode) {
    if (unicode) {
        ar << (unsigned char)0xFF << (unsigned short)0xFFFE;
    }
    if (length == 0xFFFFFFFF) {
        return;
    }
    if (length < 0xFF) {
        ar << (unsigned char)length;
    } else if (length < 0xFFFE) {
        ar << (unsigned char)0xFF << (unsigned short)length;
    } else {
        ar << (unsigned char)0xFF << (unsigned short)0xFFFF << (unsigned int)length;
    }
}

UINT ReadStringLength(CArchive& ar, int& charSize) {
    const UINT length = _AfxReadStringLength(ar, charSize);
    return length == 0xFFFFFFFF ? 0 : length;
}

UINT AfxReadStringLength(CArchive& ar, int& charSize) {
    return ReadStringLength(ar, charSize);
}

namespace UTFMap {

void ReadActionsFromArchive(CArchive& ar, CString& out, int version) {
    int charSize = 1;
    size_t length = AfxReadStringLength(ar, charSize);
    if (length == 0) {
        out.Empty();
    } else if (charSize == 1) {
        ar.CheckAvailable(length);
        unsigned short* buffer = out.GetBuffer(int(length + 1));
        ReadExactly(ar, buffer, length);
        buffer[length / 2] = 0;
        out.ReleaseBuffer(int(length / 2));
    } else {
        ar.CheckAvailable(2 * uint64_t(length));
        unsigned short* buffer = out.GetBuffer(int(length));
        ReadExactly(ar, buffer, 2 * length);
        out.ReleaseBuffer(int(length));
    }
    if (version > 2) {
        const unsigned short zero = 0;
        out.Append(&zero, 1);
    } else {
        GranitStringOps::ConvertMBStrToWideStr(out);
    }
}

} // namespace UTFMap
