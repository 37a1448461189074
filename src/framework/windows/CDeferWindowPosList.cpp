#include "framework/windows/CDeferWindowPosList.h"

#include "framework/windows/WinWindows.h"

void CDeferWindowPosList::Execute() {
    for (const Entry& entry : m_entries)
        ::SetWindowPos(entry.window, entry.insertAfter, entry.x, entry.y, entry.cx, entry.cy, entry.flags);
}
