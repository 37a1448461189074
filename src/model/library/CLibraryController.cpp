#include "model/library/CLibraryController.h"

#include <algorithm>

void CLibraryController::Add(CLibraryItem* item) {
    if (item != nullptr && !Contains(item))
        m_items.push_back(item);
}

void CLibraryController::Remove(CLibraryItem* item) { std::erase(m_items, item); }

bool CLibraryController::Contains(const CLibraryItem* item) const {
    return std::find(m_items.begin(), m_items.end(), item) != m_items.end();
}
