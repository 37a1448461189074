#pragma once

#include "framework/archive/CArchive.h"
#include "imported/coretypes/CString.h"

#include <string>

// A text in the default code page, as the binary documents of earlier releases store it.
class MBCString : public std::string {
public:
    MBCString() = default;
    explicit MBCString(const CString& text);
    MBCString& operator=(const unsigned short* text);

    void getCString(CString& out) const;
};

// The single-byte form: the length prefix and the bytes.
CArchive& operator<<(CArchive& ar, const MBCString& text);
// Either form; 8-bit text is mapped from Windows-1252 to Mac Roman unless gSuppressMapping is
// set. A length beyond the data throws CArchiveException::endOfFile.
CArchive& operator>>(CArchive& ar, MBCString& text);

// The length prefix: one byte below 255, else 0xFF and 16 bits below 0xFFFE, else 0xFF, 0xFFFF
// and 32 bits; a UTF-16 text's prefix starts with 0xFF and the marker 0xFFFE. 0xFFFFFFFF
// writes no length.
void AfxWriteStringLength_(CArchive& ar, UINT length, bool unicode);
// The length of a prefix as _AfxReadStringLength reads it, except that a 32-bit 0xFFFFFFFF
// counts as 0; charSize becomes 2 after the UTF-16 marker, 1 otherwise.
UINT ReadStringLength(CArchive& ar, int& charSize);
UINT AfxReadStringLength(CArchive& ar, int& charSize);

namespace UTFMap {
// A stored action block: 8-bit blocks travel packed two bytes to a unit (an odd last byte is
// lost), UTF-16 blocks as they are; from version 3 on a 0 unit ends the string.
void ReadActionsFromArchive(CArchive& ar, CString& out, int version);
} // namespace UTFMap
