#include "imported/kpa/CFirstRunFileCache.h"

namespace {

constexpr size_t kMaxPathUnits = 1023;

} // namespace

void CFirstRunFileCache::AddEntry(const unsigned short* path, uint64_t fileTime) {
    if (path == nullptr)
        return;
    size_t length = 0;
    while (path[length] != 0)
        if (++length > kMaxPathUnits)
            return;
    m_entries[std::u16string(path, path + length)] = fileTime;
}

bool CFirstRunFileCache::Lookup(const std::u16string& path, uint64_t* fileTime) const {
    const auto found = m_entries.find(path);
    if (found == m_entries.end())
        return false;
    *fileTime = found->second;
    return true;
}
