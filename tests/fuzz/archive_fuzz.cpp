// Feeds arbitrary bytes to the binary archive as an object graph: class records, new objects and
// back-references, with strings, numbers and string collections inside them. Loading must end in a
// framework exception or in objects, never anything else.
#include "framework/archive/CArchive.h"
#include "framework/archive/CMemFile.h"
#include "framework/exceptions/CException.h"
#include "framework/objects/ListClasses.h"
#include "framework/objects/MapClasses.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

// A node of a graph: a name, a number, a list of strings, a map of strings and a link to any node,
// itself included. The nodes keep a list of the live ones, since a failed load leaves the nodes it
// linked.
class CArchiveFuzzNode : public CObject {
    DECLARE_SERIAL(CArchiveFuzzNode)
public:
    CArchiveFuzzNode() { Live().insert(this); }
    ~CArchiveFuzzNode() override { Live().erase(this); }
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << m_name << m_value;
            m_strings.Serialize(ar);
            m_map.Serialize(ar);
            ar.WriteObject(m_next);
        } else {
            ar >> m_name >> m_value;
            m_strings.Serialize(ar);
            m_map.Serialize(ar);
            m_next = static_cast<CArchiveFuzzNode*>(ar.ReadObject(RUNTIME_CLASS(CArchiveFuzzNode)));
        }
    }
    static std::set<CArchiveFuzzNode*>& Live() {
        static std::set<CArchiveFuzzNode*> live;
        return live;
    }
    CString m_name;
    double m_value = 0;
    CStringList m_strings;
    CMapStringToString m_map;
    CArchiveFuzzNode* m_next = nullptr;
};
IMPLEMENT_SERIAL(CArchiveFuzzNode, CObject, 1)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<BYTE> bytes(data, data + size);
    bytes.reserve(1);
    CMemFile file(bytes.data(), UINT(bytes.size()));
    try {
        // Only nodes are asked for, so a stored class of any other kind is refused before it is made.
        CArchive ar(&file, CArchive::load);
        for (;;)
            ar.ReadObject(RUNTIME_CLASS(CArchiveFuzzNode));
    } catch (CException* e) {
        e->Delete();
    }
    while (!CArchiveFuzzNode::Live().empty())
        delete *CArchiveFuzzNode::Live().begin();
    return 0;
}
