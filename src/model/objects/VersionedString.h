#pragma once

class CArchive;
class CString;

// The string form of the records whose texts became UTF-16 at some version: written in the
// archive's multi-byte form below firstUnicode, else UTF-16; reading a version above newest
// throws the archive exception with cause 3.
void SerializeVersionedCString(CArchive& ar, int version, CString& text, int firstUnicode, int newest);
