#pragma once

#include "imported/coretypes/CString.h"
#include "model/objects/CUndoItem.h"

#include <memory>
#include <vector>

class CArchive;
class CPicObj;

// A named data item of an object or library item.
class CPersistentDataItem {
public:
    explicit CPersistentDataItem(const CString& name) : m_name(name) {}
    virtual ~CPersistentDataItem() = default;
    CPersistentDataItem(const CPersistentDataItem&) = delete;
    CPersistentDataItem& operator=(const CPersistentDataItem&) = delete;

    const CString& GetName() const { return m_name; }

private:
    CString m_name;
};

// A named string item.
class CStringPersistentData : public CPersistentDataItem {
public:
    CStringPersistentData(const CString& name, const CString& value)
        : CPersistentDataItem(name), m_value(value) {}

    const CString& GetValue() const { return m_value; }

private:
    CString m_value;
};

// The named data items of one owner; it owns the items it holds.
class CPersistentData {
public:
    CPersistentData() = default;
    ~CPersistentData();
    CPersistentData(const CPersistentData&) = delete;
    CPersistentData& operator=(const CPersistentData&) = delete;

    CPersistentDataItem* GetDataItem(const CString& name) const;
    // Takes the named item out; deletes it only when asked, else the caller owns it.
    void RemoveDataItem(const CString& name, int deleteItem);
    void AddDataItem(CPersistentDataItem* item);
    int GetCount() const { return static_cast<int>(m_items.size()); }
    // A count, then each string item's name and value; reading checks the count against the
    // bytes left.
    void Serialize(CArchive& ar);

private:
    std::vector<CPersistentDataItem*> m_items;
};

// Undo of adding a named item: owns the item while it is detached.
class CAddDataUndoItem : public CUndoItem {
public:
    CAddDataUndoItem(CPicObj* obj, const CString& name, CPersistentDataItem* item)
        : m_pObj(obj), m_name(name), m_pItem(item) {}

    // FIXME: applied once undo steps are recorded.
    void Apply() override {}

    CPicObj* m_pObj;
    CString m_name;
    CPersistentDataItem* m_pItem;
};

// Undo of removing a named item: owns the removed item.
class CRemoveDataUndoItem : public CUndoItem {
public:
    CRemoveDataUndoItem(CPicObj* obj, CPersistentDataItem* item) : m_pObj(obj), m_pItem(item) {}
    ~CRemoveDataUndoItem() override { delete m_pItem; }

    // FIXME: applied once undo steps are recorded.
    void Apply() override {}

    CPicObj* m_pObj;
    CPersistentDataItem* m_pItem;
};
