#pragma once

// Archives over memory for tests: the bytes a store function writes, and what a load function
// makes of given bytes.

#include "framework/archive/CArchive.h"
#include "framework/archive/CMemFile.h"
#include "framework/exceptions/CArchiveException.h"

#include <functional>
#include <vector>

namespace archive_bytes {

using Bytes = std::vector<BYTE>;

inline Bytes Store(const std::function<void(CArchive&)>& store) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        store(ar);
        ar.Close();
    }
    Bytes bytes(file.GetLength());
    file.Seek(0, CFile::begin);
    file.Read(bytes.data(), UINT(bytes.size()));
    return bytes;
}

inline void Load(Bytes bytes, const std::function<void(CArchive&)>& load) {
    bytes.reserve(1); // never a null buffer, even for no bytes
    CMemFile file(bytes.data(), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    load(ar);
}

// The cause of the archive exception the load throws, or -1 when it throws none.
inline int LoadCause(const Bytes& bytes, const std::function<void(CArchive&)>& load) {
    try {
        Load(bytes, load);
    } catch (CArchiveException* e) {
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

} // namespace archive_bytes
