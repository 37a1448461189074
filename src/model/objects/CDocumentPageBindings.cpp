#include "model/objects/CDocumentPage.h"

#include <algorithm>

CDocumentPage::BindingList::iterator CDocumentPage::FindBinding(uint32_t id) {
    return std::find_if(m_bindings.begin(), m_bindings.end(),
                        [id](const DataBinding::CBinding& binding) { return binding.GetId() == id; });
}

DataBinding::CBinding* CDocumentPage::CreateBinding(bool after, uint32_t id) {
    DataBinding::CBinding binding(this);
    binding.SetId(uint32_t(GetUniqueId()));
    auto where = m_bindings.end();
    if (after) {
        where = FindBinding(id);
        if (where != m_bindings.end())
            ++where;
    }
    return &*m_bindings.insert(where, binding);
}

void CDocumentPage::DestroyBinding(const DataBinding::CBinding& binding) {
    const auto found = FindBinding(binding.GetId());
    if (found != m_bindings.end())
        m_bindings.erase(found);
}

void CDocumentPage::ModifyBinding(uint32_t id, const DataBinding::CBinding& binding) {
    const auto found = FindBinding(id);
    if (found != m_bindings.end())
        *found = binding;
}
