#pragma once

#include "imported/coretypes/CString.h"
#include "model/library/TLibraryItemID.h"
#include "model/objects/CUndoItem.h"

class CLibraryItem;
class CPersistentDataItem;

// The saved identity, place and linkage of a library item.
class CLibraryUndoItem : public CUndoItem {
public:
    CLibraryUndoItem(CLibraryItem* item, int kind) : m_pItem(item), m_kind(kind) {}

    // FIXME: applied once undo steps are recorded.
    void Apply() override {}

    CLibraryItem* m_pItem;
    int m_kind;
    TLibraryItemID m_parentID;
    TLibraryItemID m_id;
    int m_linkageType = 0;
    CString m_identifier;
    CString m_className;
    CString m_baseClassName;
    CString m_url;
    bool m_sourceAutoUpdate = false;
    CString m_sourceLibraryPath;
    CString m_sourceFilePath;
    int m_exportType = 0;
    int m_selected = 0;
    int m_importType = 0;
    CString m_swcHash;
    CString m_name;
};

// Undo of adding a named data item to a library item; owns the item that was present before.
class CAddLibDataUndoItem : public CUndoItem {
public:
    CAddLibDataUndoItem(CLibraryItem* item, const CString& name, CPersistentDataItem* previous)
        : m_pItem(item), m_name(name), m_pPrevious(previous) {}

    // FIXME: applied once undo steps are recorded.
    void Apply() override {}

    CLibraryItem* m_pItem;
    CString m_name;
    CPersistentDataItem* m_pPrevious;
};

// Undo of removing a named data item from a library item; owns the removed item.
class CRemoveLibDataUndoItem : public CUndoItem {
public:
    CRemoveLibDataUndoItem(CLibraryItem* item, CPersistentDataItem* removed) : m_pItem(item), m_pRemoved(removed) {}
    ~CRemoveLibDataUndoItem() override;

    // FIXME: applied once undo steps are recorded.
    void Apply() override {}

    CLibraryItem* m_pItem;
    CPersistentDataItem* m_pRemoved;
};
