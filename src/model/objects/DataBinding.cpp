#include "model/objects/DataBinding.h"

#include "framework/archive/CArchive.h"
#include "framework/exceptions/CArchiveException.h"

namespace DataBinding {

void SerializeDataBindings(CArchive& ar, std::string& xml) {
    if (ar.IsStoring()) {
        ar << uint32_t(xml.size());
        if (!xml.empty())
            ar.Write(xml.data(), UINT(xml.size()));
        return;
    }
    uint32_t length = 0;
    ar >> length;
    ar.CheckAvailable(length);
    std::string text(length, '\0');
    if (length && ar.Read(text.data(), length) != length)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    xml = std::move(text);
}

const std::string& WriteOXLItem(const std::string& xml) {
    return xml;
}

} // namespace DataBinding
