#include "utility/strings/CLocFileNameReader.h"

#include "utility/files/ZadozuUtilities.h"

void CLocFileNameReader::ParseXML(const CString& folder) {
    if (m_parsed && GetCount() > 0)
        RemoveAll();
    ZadozuUtilities::ParseLocalizedNameXML(*this, folder, CString("source"), CString("target"));
    m_parsed = true;
}

CString CLocFileNameReader::Translate(const CString& name) const {
    CString value;
    return Lookup(name, value) && !value.IsEmpty() ? value : name;
}
