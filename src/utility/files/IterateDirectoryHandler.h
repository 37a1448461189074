#pragma once

// Receives the items of the script package manager's folder walks; both notifications do
// nothing unless a walker overrides them.
class IterateDirectoryHandler {
public:
    virtual ~IterateDirectoryHandler() = default;
    virtual void HandleCacheClassIter(const unsigned short* folder, const unsigned short* fileName);
    virtual void HandleCacheClassIterAbsolute(const unsigned short* folder, const unsigned short* fileName);
};
