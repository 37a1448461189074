#include "model/objects/UIActionList.h"

#include "framework/archive/CArchive.h"

void UIActionList::InsertAction(int index, UIAction* action) {
    if (!action)
        return;
    if (index < 0 || index > GetCount())
        index = GetCount();
    m_actions.insert(m_actions.begin() + index, std::unique_ptr<UIAction>(action));
}

void UIActionList::DeleteAction(int index) {
    if (index >= 0 && index < GetCount())
        m_actions.erase(m_actions.begin() + index);
}

CString UIActionList::ToSource(int, int) const {
    CString text;
    for (const auto& action : m_actions) {
        text += action->GetActionText(0);
        text += static_cast<unsigned short>('\n');
    }
    return text;
}

void UIActionList::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<int>(m_actions.size());
        for (const auto& action : m_actions)
            ar << action->GetActionText(0);
        return;
    }
    int count = 0;
    ar >> count;
    // Every statement takes at least one byte.
    ar.CheckAvailable(count < 0 ? UINT64_MAX : uint64_t(count));
    for (int i = 0; i < count; ++i) {
        CString text;
        ar >> text;
        m_actions.push_back(std::make_unique<UIAction>(text));
    }
}
