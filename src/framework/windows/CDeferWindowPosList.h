#pragma once

#include "imported/coretypes/WinTypes.h"

#include <vector>

class CImplBase;

// Window placements collected by DeferWindowPos and applied together, in order.
class CDeferWindowPosList {
public:
    struct Entry {
        CImplBase* window;
        CImplBase* insertAfter; // a window or one of the markers SetWindowPos takes
        int x;
        int y;
        int cx;
        int cy;
        UINT flags;
    };

    void Add(const Entry& entry) { m_entries.push_back(entry); }
    // Entries whose window has gone in the meantime change nothing.
    void Execute();

private:
    std::vector<Entry> m_entries;
};
