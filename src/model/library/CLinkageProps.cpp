#include "model/library/CLinkageProps.h"

#include "framework/archive/CArchive.h"
#include "framework/exceptions/CArchiveException.h"

namespace {

constexpr unsigned char kLinkageVersion = 1;

} // namespace

void CLibraryItemSourceInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_filePath << m_libraryPath;
        m_id.Serialize(ar);
        ar << m_autoUpdate;
    } else {
        ar >> m_filePath >> m_libraryPath;
        m_id.Serialize(ar);
        ar >> m_autoUpdate;
    }
}

void CLinkageProps::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kLinkageVersion << m_type << m_exportType << m_importType;
        ar << m_identifier << m_className << m_baseClassName << m_url;
    } else {
        unsigned char version = 0;
        ar >> version;
        if (version > kLinkageVersion)
            AfxThrowArchiveException(3);
        ar >> m_type >> m_exportType >> m_importType;
        ar >> m_identifier >> m_className >> m_baseClassName >> m_url;
    }
    m_sourceInfo.Serialize(ar);
}
