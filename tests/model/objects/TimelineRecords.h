#pragma once

// Timelines through the binary archive for the record tests.

#include "../../framework/ArchiveBytes.h"
#include "model/document/CZadozuDoc.h"
#include "model/objects/CPicPage.h"

#include <memory>

namespace timeline_records {

// The timeline's record as a document saving for the release writes it.
inline archive_bytes::Bytes Write(CPicPage& page, CZadozuDoc& doc, int release) {
    doc.SetOxaVersionForSaveAs(release);
    return archive_bytes::Store([&](CArchive& ar) {
        ar.m_pDocument = &doc;
        ar.WriteObject(&page);
    });
}

inline std::unique_ptr<CPicPage> Read(const archive_bytes::Bytes& bytes) {
    CPicObj* obj = nullptr;
    archive_bytes::Load(bytes, [&](CArchive& ar) { ar >> obj; });
    CPicObj::FreeLostList(0);
    return std::unique_ptr<CPicPage>(static_cast<CPicPage*>(obj));
}

// The cause of the archive exception reading throws, -1 for none; nothing read is kept.
inline int ReadCause(const archive_bytes::Bytes& bytes) {
    const int cause = archive_bytes::LoadCause(bytes, [](CArchive& ar) {
        CPicObj* obj = nullptr;
        ar >> obj;
    });
    CPicObj::FreeLostList(1);
    return cause;
}

} // namespace timeline_records
