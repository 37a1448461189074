#pragma once

#include <vector>

class CLibraryItem;

// The items a document's library shows; items in the trash are not among them.
// FIXME: folders, sorting and the panel's selection come with the library panel.
class CLibraryController {
public:
    // Adds an item once.
    void Add(CLibraryItem* item);
    void Remove(CLibraryItem* item);
    bool Contains(const CLibraryItem* item) const;
    const std::vector<CLibraryItem*>& GetItems() const { return m_items; }

private:
    std::vector<CLibraryItem*> m_items;
};
