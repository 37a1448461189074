#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CArchive;
class CDocumentPage;

namespace DataBinding {

// A data binding between two component instances of a page: its id, unique within the page,
// and the page that owns it.
// FIXME: end points, locations and runtime objects arrive with the data binding panel.
class CBinding {
public:
    explicit CBinding(CDocumentPage* page = nullptr) : m_pPage(page) {}

    uint32_t GetId() const { return m_id; }
    void SetId(uint32_t id) { m_id = id; }
    CDocumentPage* GetPage() const { return m_pPage; }
    void SetPage(CDocumentPage* page) { m_pPage = page; }

private:
    uint32_t m_id = 0;
    CDocumentPage* m_pPage = nullptr;
};

// A page's bindings in the binary archive: a 32-bit length, then their XML text in UTF-8
// (empty when there are none). Reading refuses a length beyond the archive's data.
void SerializeDataBindings(CArchive& ar, std::string& xml);

// The bindings' XML text for the package, as it was read with the scene.
const std::string& WriteOXLItem(const std::string& xml);

} // namespace DataBinding
