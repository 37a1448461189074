#include "publish/components/CPersistentData.h"

#include "framework/archive/CArchive.h"
#include "framework/exceptions/CArchiveException.h"

#include <algorithm>

CPersistentData::~CPersistentData() {
    for (CPersistentDataItem* item : m_items)
        delete item;
}

CPersistentDataItem* CPersistentData::GetDataItem(const CString& name) const {
    for (CPersistentDataItem* item : m_items)
        if (item->GetName() == name)
            return item;
    return nullptr;
}

void CPersistentData::RemoveDataItem(const CString& name, int deleteItem) {
    const auto it = std::find_if(m_items.begin(), m_items.end(),
                                 [&](const CPersistentDataItem* item) { return item->GetName() == name; });
    if (it == m_items.end())
        return;
    CPersistentDataItem* item = *it;
    m_items.erase(it);
    if (deleteItem)
        delete item;
}

void CPersistentData::AddDataItem(CPersistentDataItem* item) {
    if (item)
        m_items.push_back(item);
}

void CPersistentData::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        std::vector<const CStringPersistentData*> strings;
        for (const CPersistentDataItem* item : m_items)
            if (auto* text = dynamic_cast<const CStringPersistentData*>(item))
                strings.push_back(text);
        ar << static_cast<int>(strings.size());
        for (const CStringPersistentData* item : strings)
            ar << item->GetName() << item->GetValue();
        return;
    }
    int count = 0;
    ar >> count;
    // Each item takes at least two bytes of string prefixes.
    if (count < 0)
        AfxThrowArchiveException(3);
    ar.CheckAvailable(uint64_t(count) * 2);
    for (int i = 0; i < count; ++i) {
        CString name, value;
        ar >> name >> value;
        RemoveDataItem(name, 1);
        AddDataItem(new CStringPersistentData(name, value));
    }
}
