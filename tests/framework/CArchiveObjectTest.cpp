#include "framework/ArchiveBytes.h"
#include "framework/TempFolder.h"
#include "framework/archive/CArchive.h"
#include "framework/archive/CFile.h"
#include "framework/archive/CMemFile.h"
#include "framework/exceptions/CArchiveException.h"
#include "framework/exceptions/CException.h"
#include "framework/exceptions/CNotSupportedException.h"
#include "framework/objects/ListClasses.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

// A serialisable object that refers to another object, possibly itself.
class CArchiveTestNode : public CObject {
    DECLARE_SERIAL(CArchiveTestNode)
public:
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << m_value;
            ar.WriteObject(m_next);
        } else {
            ar >> m_value;
            m_next = static_cast<CArchiveTestNode*>(ar.ReadObject(RUNTIME_CLASS(CArchiveTestNode)));
        }
    }
    int m_value = 0;
    CArchiveTestNode* m_next = nullptr;
};
IMPLEMENT_SERIAL(CArchiveTestNode, CObject, 1)

// A class that can be created by name but was never meant to be read from an archive.
class CArchiveTestUnreadable : public CObject {
    DECLARE_SERIAL(CArchiveTestUnreadable)
public:
    CArchiveTestUnreadable() { ++s_created; }
    void Serialize(CArchive&) override { ADD_FAILURE() << "read from an archive"; }
    static int s_created;
};
int CArchiveTestUnreadable::s_created = 0;
IMPLEMENT_SERIAL(CArchiveTestUnreadable, CObject, 0xFFFF)

namespace {

using archive_bytes::Bytes;
using archive_bytes::Load;
using archive_bytes::LoadCause;
using archive_bytes::Store;

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes Text(const char* s) {
    return Bytes(s, s + std::strlen(s));
}

} // namespace

TEST(CArchiveStrings, ByteForm) {
    struct Case {
        int length;
        Bytes prefix;
    } cases[] = {
        {0, {0xFF, 0xFE, 0xFF, 0x00}},
        {3, {0xFF, 0xFE, 0xFF, 0x03}},
        {254, {0xFF, 0xFE, 0xFF, 0xFE}},
        {255, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00}},
        {0xFFFE, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const CString text(static_cast<unsigned short>('a' + c.length % 26), c.length);
        const Bytes bytes = Store([&](CArchive& ar) { ar << text; });
        ASSERT_EQ(bytes.size(), c.prefix.size() + 2 * size_t(c.length));
        EXPECT_TRUE(std::equal(c.prefix.begin(), c.prefix.end(), bytes.begin()));
        CString back;
        Load(bytes, [&](CArchive& ar) { ar >> back; });
        EXPECT_EQ(back, text);
    }
    const Bytes abc = Store([](CArchive& ar) { ar << CString(u"abc"); });
    EXPECT_EQ(abc, (Bytes{0xFF, 0xFE, 0xFF, 0x03, 'a', 0, 'b', 0, 'c', 0}));
}

TEST(CArchiveStrings, EightBitFormAndBadLengths) {
    CString back;
    Load({0x03, 'a', 'b', 'c'}, [&](CArchive& ar) { ar >> back; });
    EXPECT_EQ(back, CString(u"abc"));
    const Bytes bad[] = {
        {0xFF, 0x04, 0x01, 'x'},                                           // 260 bytes promised, one present
        {0xFF, 0xFE, 0xFF, 0xFF, 0xFE, 0xFF, 0x01, 'a', 0},                // the marker twice
        {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}, // 2^31 - 1 units promised
        {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x10, 0x00, 'a'}, // a million units promised
        {0xFF, 0xFE, 0xFF, 0x05, 'a', 0},
        {0xFF},
    };
    for (const Bytes& b : bad) {
        SCOPED_TRACE(b.size());
        EXPECT_NE(LoadCause(b, [&](CArchive& ar) { ar >> back; }), -1);
    }
}

// After the Unicode marker 0xFFFE is a length of 0xFFFE units; eight bytes cannot hold them.
TEST(CArchiveStrings, ASecondMarkerIsALength) {
    const Bytes prefix = {0xFF, 0xFE, 0xFF, 0xFF, 0xFE, 0xFF};
    Load(prefix, [](CArchive& ar) {
        int nCharSize = 0;
        EXPECT_EQ(_AfxReadStringLength(ar, nCharSize), 0xFFFEu);
        EXPECT_EQ(nCharSize, 2);
    });
    const Bytes shortText = Concat({prefix, Bytes(8, 'a')});
    EXPECT_EQ(LoadCause(shortText,
                        [](CArchive& ar) {
                            CString text;
                            ar >> text;
                        }),
              CArchiveException::endOfFile);
}

TEST(CArchiveObjects, TagsForRepeatedObjectsAndClasses) {
    CArchiveTestNode a, b;
    a.m_value = 1;
    b.m_value = 2;
    const Bytes bytes = Store([&](CArchive& ar) {
        ar.WriteObject(&a);
        ar.WriteObject(&b);
        ar.WriteObject(&a);
        ar.WriteObject(nullptr);
    });
    // 0xFFFF, schema 1, name, a's data (value, null next); 0x8001 and b's data; a again is index 2.
    const Bytes expected = Concat({{0xFF, 0xFF, 0x01, 0x00, 16, 0x00},
                                   Text("CArchiveTestNode"),
                                   {1, 0, 0, 0, 0, 0},
                                   {0x01, 0x80, 2, 0, 0, 0, 0, 0},
                                   {0x02, 0x00},
                                   {0x00, 0x00}});
    EXPECT_EQ(bytes, expected);

    Load(bytes, [](CArchive& ar) {
        CObject* first = ar.ReadObject(RUNTIME_CLASS(CArchiveTestNode));
        CObject* second = ar.ReadObject(nullptr);
        EXPECT_EQ(ar.ReadObject(nullptr), first);
        EXPECT_EQ(ar.ReadObject(nullptr), nullptr);
        EXPECT_EQ(static_cast<CArchiveTestNode*>(second)->m_value, 2);
        delete first;
        delete second;
    });
}

TEST(CArchiveObjects, CyclesRoundTrip) {
    CArchiveTestNode a, b;
    a.m_value = 10;
    b.m_value = 20;
    a.m_next = &b;
    b.m_next = &a;
    const Bytes bytes = Store([&](CArchive& ar) { ar.WriteObject(&a); });
    Load(bytes, [](CArchive& ar) {
        auto* la = static_cast<CArchiveTestNode*>(ar.ReadObject(RUNTIME_CLASS(CArchiveTestNode)));
        ASSERT_NE(la, nullptr);
        ASSERT_NE(la->m_next, nullptr);
        EXPECT_EQ(la->m_value, 10);
        EXPECT_EQ(la->m_next->m_value, 20);
        EXPECT_EQ(la->m_next->m_next, la);
        delete la->m_next;
        delete la;
    });
}

TEST(CArchiveObjects, IndicesBeyond0x7FFEUseTheEscape) {
    CArchiveTestNode a, b;
    const int fillers = 0x7FFE;
    // Distinct addresses that are no object of the test, only indices.
    std::vector<char> pool(fillers);
    const Bytes bytes = Store([&](CArchive& ar) {
        for (int i = 0; i < fillers; ++i)
            ar.MapObject(reinterpret_cast<CObject*>(pool.data() + i));
        ar.WriteObject(&a); // class 0x7FFF, object 0x8000
        ar.WriteObject(&b); // class by escape
        ar.WriteObject(&a); // object by escape
    });
    const size_t recordEnd = 6 + 16 + 6;
    ASSERT_GT(bytes.size(), recordEnd + 6);
    EXPECT_EQ(Bytes(bytes.begin() + recordEnd, bytes.begin() + recordEnd + 6),
              (Bytes{0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x80}));
    EXPECT_EQ(Bytes(bytes.end() - 6, bytes.end()), (Bytes{0xFF, 0x7F, 0x00, 0x80, 0x00, 0x00}));
    Load(bytes, [&](CArchive& ar) {
        for (int i = 0; i < fillers; ++i)
            ar.MapObject(reinterpret_cast<CObject*>(pool.data() + i));
        CObject* la = ar.ReadObject(nullptr);
        CObject* lb = ar.ReadObject(nullptr);
        EXPECT_EQ(ar.ReadObject(nullptr), la);
        EXPECT_NE(la, lb);
        delete la;
        delete lb;
    });
}

TEST(CArchiveObjects, CorruptRecordsFailWithTheirCause) {
    auto record = [](const char* name, WORD schema) {
        const Bytes n = Text(name);
        return Concat({{0xFF, 0xFF, BYTE(schema), BYTE(schema >> 8), BYTE(n.size()), 0}, n});
    };
    struct Case {
        const char* what;
        Bytes bytes;
        int cause;
    } cases[] = {
        {"empty", {}, CArchiveException::endOfFile},
        {"unknown class", Concat({record("CNoSuchClass", 1), {0, 0, 0, 0}}), CArchiveException::badClass},
        {"long name", record(std::string(64, 'C').c_str(), 1), CArchiveException::badClass},
        {"other schema", Concat({record("CArchiveTestNode", 2), {0, 0, 0, 0, 0, 0}}),
         CArchiveException::badSchema},
        {"back-reference ahead", {0x05, 0x00}, CArchiveException::badIndex},
        {"class index ahead", {0x03, 0x80}, CArchiveException::badIndex},
        {"class index zero", {0x00, 0x80}, CArchiveException::badIndex},
        {"object index used as class",
         Concat({record("CArchiveTestNode", 1), {0, 0, 0, 0, 0, 0}, {0x02, 0x80}}),
         CArchiveException::badIndex},
        {"wrong class", Concat({record("CStringList", 0), {0, 0}}), CArchiveException::badClass},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LoadCause(c.bytes,
                            [](CArchive& ar) {
                                for (;;)
                                    delete ar.ReadObject(RUNTIME_CLASS(CArchiveTestNode));
                            }),
                  c.cause);
    }
    // An object tag where only a class may stand.
    EXPECT_EQ(LoadCause({0x01, 0x00}, [](CArchive& ar) { ar.ReadClass(); }), CArchiveException::badIndex);
}

TEST(CArchiveObjects, ClassesThatCannotBeArchivedAreRefused) {
    CPtrList pointers;
    EXPECT_THROW(Store([&](CArchive& ar) { ar.WriteObject(&pointers); }), CNotSupportedException*);
    EXPECT_THROW(Load({0, 0}, [](CArchive& ar) { ar.ReadObject(RUNTIME_CLASS(CPtrList)); }),
                 CNotSupportedException*);
    // A stored record naming such a class, read with no class requested: refused, nothing made.
    const Bytes name = Text("CArchiveTestUnreadable");
    const Bytes hostile = Concat({{0xFF, 0xFF, 0xFF, 0xFF, BYTE(name.size()), 0x00}, name, Bytes(8, 0)});
    EXPECT_THROW(Load(hostile, [](CArchive& ar) { delete ar.ReadObject(nullptr); }), CNotSupportedException*);
    EXPECT_THROW(Load(hostile, [](CArchive& ar) { ar.ReadClass(); }), CNotSupportedException*);
    EXPECT_EQ(CArchiveTestUnreadable::s_created, 0);
}

TEST(CArchiveObjects, LargeGraphWithBackReferencesRoundTrips) {
    std::vector<CArchiveTestNode> nodes(50000);
    for (size_t i = 0; i < nodes.size(); ++i)
        nodes[i].m_value = int(i);
    auto reference = [&](int i) {
        return i % 2 == 0 ? &nodes[size_t(i / 2)]
                          : &nodes[size_t(uint32_t(i) * 2654435761u % uint32_t(i / 2 + 1))];
    };
    const int count = 2 * int(nodes.size());
    const Bytes bytes = Store([&](CArchive& ar) {
        for (int i = 0; i < count; ++i)
            ar.WriteObject(reference(i));
    });
    Load(bytes, [&](CArchive& ar) {
        std::vector<CArchiveTestNode*> read;
        for (int i = 0; i < count; ++i) {
            auto* node = static_cast<CArchiveTestNode*>(ar.ReadObject(RUNTIME_CLASS(CArchiveTestNode)));
            ASSERT_NE(node, nullptr);
            if (i % 2 == 0)
                read.push_back(node);
            EXPECT_EQ(node->m_value, reference(i)->m_value);
        }
        for (CArchiveTestNode* node : read)
            delete node;
    });
}

TEST(CArchiveObjects, ClassRecordsStoreTheBareNameAndLoadTheRegisteredClass) {
    const Bytes record = Store([](CArchive& ar) { RUNTIME_CLASS(CArchiveTestNode)->Store(ar); });
    EXPECT_EQ(record, Concat({{0x01, 0x00, 16, 0x00}, Text("CArchiveTestNode")}));
    struct Case {
        const char* what;
        Bytes bytes;
        bool found;
    } cases[] = {
        {"stored", record, true},
        {"unknown", Concat({{0x01, 0x00, 7, 0x00}, Text("CNoSuch")}), false},
        {"64-byte name", Concat({{0x01, 0x00, 64, 0x00}, Bytes(64, 'C')}), false},
        {"cut short", Concat({{0x01, 0x00, 16, 0x00}, Text("CArchive")}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.bytes, [&](CArchive& ar) {
            UINT schema = 0;
            CRuntimeClass* loaded = CRuntimeClass::Load(ar, &schema);
            EXPECT_EQ(loaded, c.found ? RUNTIME_CLASS(CArchiveTestNode) : nullptr);
            EXPECT_EQ(schema, 1u);
        });
    }
}

TEST(CArchiveStrings, LengthsAreCheckedAgainstTheRestOfADiskFile) {
    TempFolder folder;
    const CString path = folder.Text("strings.bin");
    {
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        ar << CString(u"first");
        // A length that promises a million units, with three present.
        ar << BYTE(0xFF) << WORD(0xFFFE) << BYTE(0xFF) << WORD(0xFFFF) << DWORD(1000000);
        ar << WORD('a') << WORD('b') << WORD('c');
        ar.Close();
    }
    CFile file(path, CFile::modeRead);
    CArchive ar(&file, CArchive::load, 128);
    CString text;
    ar >> text;
    EXPECT_EQ(text, CString(u"first"));
    try {
        ar >> text;
        ADD_FAILURE() << "no exception";
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::endOfFile);
        e->Delete();
    }
    ar.Abort();
}

TEST(CArchiveStrings, AStringFillingTheRestOfTheDataExactlyReads) {
    for (int length : {0, 100, 300, 5000}) {
        SCOPED_TRACE(length);
        const CString text(u'x', length);
        const Bytes bytes = Store([&](CArchive& ar) { ar << text; });
        CString back;
        Load(bytes, [&](CArchive& ar) { ar >> back; });
        EXPECT_EQ(back, text);
        if (length == 0)
            continue;
        const Bytes cut(bytes.begin(), bytes.end() - 1);
        EXPECT_EQ(LoadCause(cut, [&](CArchive& ar) { ar >> back; }), CArchiveException::endOfFile);
    }
}

// A node that keeps a list of the live nodes, so that a test can free what a failed load left.
class CArchiveFuzzNode : public CObject {
    DECLARE_SERIAL(CArchiveFuzzNode)
public:
    CArchiveFuzzNode() { Live().insert(this); }
    ~CArchiveFuzzNode() override { Live().erase(this); }
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << m_name << m_value;
            ar.WriteObject(m_next);
        } else {
            ar >> m_name >> m_value;
            m_next = static_cast<CArchiveFuzzNode*>(ar.ReadObject(RUNTIME_CLASS(CArchiveFuzzNode)));
        }
    }
    static std::set<CArchiveFuzzNode*>& Live() {
        static std::set<CArchiveFuzzNode*> live;
        return live;
    }
    CString m_name;
    double m_value = 0;
    CArchiveFuzzNode* m_next = nullptr;
};
IMPLEMENT_SERIAL(CArchiveFuzzNode, CObject, 1)

TEST(CArchiveObjects, DamagedArchivesFailWithFrameworkExceptionsOnly) {
    std::vector<std::unique_ptr<CArchiveFuzzNode>> nodes;
    for (int i = 0; i < 6; ++i) {
        nodes.push_back(std::make_unique<CArchiveFuzzNode>());
        nodes.back()->m_name = CString(u"node") + CString(std::to_string(i).c_str());
        nodes.back()->m_value = i * 1.5;
    }
    for (size_t i = 0; i < nodes.size(); ++i)
        nodes[i]->m_next = nodes[(i * 5 + 1) % nodes.size()].get();
    const Bytes good = Store([&](CArchive& ar) {
        for (auto& node : nodes)
            ar.WriteObject(node.get());
        ar << CString(u"end");
    });
    const std::set<CArchiveFuzzNode*> owned = CArchiveFuzzNode::Live();

    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int round = 0; round < 3000; ++round) {
        Bytes bytes = good;
        if (round % 3 == 0) {
            bytes.resize(next() % bytes.size());
        } else {
            for (int flips = 1 + int(next() % 4); flips > 0; --flips)
                bytes[next() % bytes.size()] = BYTE(next());
        }
        try {
            Load(bytes, [](CArchive& ar) {
                for (;;) {
                    ar.ReadObject(RUNTIME_CLASS(CArchiveFuzzNode));
                }
            });
        } catch (CException* e) {
            e->Delete();
        }
        std::vector<CArchiveFuzzNode*> loaded;
        for (CArchiveFuzzNode* node : CArchiveFuzzNode::Live())
            if (owned.count(node) == 0)
                loaded.push_back(node);
        for (CArchiveFuzzNode* node : loaded)
            delete node;
    }
}
