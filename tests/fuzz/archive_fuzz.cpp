// Feeds arbitrary bytes to the binary archive as an object graph: objects of any registered class,
// back-references, class records and the strings and numbers inside them. Loading must end in a
// framework exception or in objects, never anything else.
#include "framework/CArchive.h"
#include "framework/CException.h"
#include "framework/CMemFile.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

// A node of a graph: a name, a number and a link to any object, itself included.
class CArchiveFuzzNode : public CObject {
    DECLARE_SERIAL(CArchiveFuzzNode)
public:
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << m_name << m_value;
            ar.WriteObject(m_next);
        } else {
            ar >> m_name >> m_value;
            m_next = ar.ReadObject(nullptr);
        }
    }
    CString m_name;
    double m_value = 0;
    CObject* m_next = nullptr;
};
IMPLEMENT_SERIAL(CArchiveFuzzNode, CObject, 1)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<BYTE> bytes(data, data + size);
    bytes.reserve(1);
    CMemFile file(bytes.data(), UINT(bytes.size()));
    std::set<CObject*> loaded;
    try {
        CArchive ar(&file, CArchive::load);
        for (;;)
            loaded.insert(ar.ReadObject(nullptr));
    } catch (CException* e) {
        e->Delete();
    }
    // Collections do not own what they hold and links may point anywhere in the graph, so only the
    // objects handed to the caller are freed; the rest of a hostile graph is not ours to walk.
    loaded.erase(nullptr);
    for (CObject* object : loaded)
        delete object;
    return 0;
}
