#include "model/objects/VersionedString.h"

#include "framework/archive/CArchive.h"
#include "framework/exceptions/CArchiveException.h"
#include "imported/coretypes/CString.h"
#include "utility/strings/MBCString.h"

void SerializeVersionedCString(CArchive& ar, int version, CString& text, int firstUnicode, int newest) {
    if (ar.IsStoring()) {
        // Every version below the first UTF-16 one is read back as a multi-byte string.
        if (version < firstUnicode)
            ar << MBCString(text);
        else
            ar << text;
        return;
    }
    if (version > newest)
        AfxThrowArchiveException(3);
    if (version >= firstUnicode) {
        ar >> text;
    } else {
        MBCString bytes;
        ar >> bytes;
        bytes.getCString(text);
    }
}
