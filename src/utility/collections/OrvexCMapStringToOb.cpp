#include "utility/collections/OrvexCMapStringToOb.h"

#include "framework/archive/CArchive.h"
#include "utility/strings/MBCString.h"

namespace {

CString ReadKey(CArchive& ar) {
    MBCString bytes;
    ar >> bytes;
    CString text;
    bytes.getCString(text);
    return text;
}

} // namespace

void OrvexCMapStringToOb::SerializeMBCS(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(DWORD(GetCount()));
        POSITION position = GetStartPosition();
        while (position != nullptr) {
            CString key;
            CObject* value = nullptr;
            GetNextAssoc(position, key, value);
            ar << MBCString(key);
            ar.WriteObject(value);
        }
        return;
    }
    for (DWORD n = ar.ReadCount(); n > 0; --n) {
        CString key = ReadKey(ar);
        CObject* value = ar.ReadObject(nullptr);
        SetAt(key, value);
    }
}

void OrvexCMapStringToString::SerializeMBCS(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(DWORD(GetCount()));
        POSITION position = GetStartPosition();
        while (position != nullptr) {
            CString key;
            CString value;
            GetNextAssoc(position, key, value);
            ar << MBCString(key) << MBCString(value);
        }
        return;
    }
    for (DWORD n = ar.ReadCount(); n > 0; --n) {
        CString key = ReadKey(ar);
        CString value = ReadKey(ar);
        SetAt(key, value);
    }
}
