#pragma once

#include <cstdint>
#include <map>
#include <string>

// The files the first-run copy placed in the user's folder, with the source times they came from.
class CFirstRunFileCache {
public:
    // Paths longer than 1023 units, and null ones, are not recorded. [Mac seconds]
    void AddEntry(const unsigned short* path, uint64_t fileTime);

    // The recorded time, or false when the path is not in the cache.
    bool Lookup(const std::u16string& path, uint64_t* fileTime) const;
    size_t GetCount() const { return m_entries.size(); }

private:
    std::map<std::u16string, uint64_t> m_entries;
};
