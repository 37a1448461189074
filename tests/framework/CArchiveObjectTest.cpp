#include "framework/ArchiveBytes.h"
#include "framework/CArchive.h"
#include "framework/CArchiveException.h"
#include "framework/CMemFile.h"
#include "framework/CNotSupportedException.h"
#include "framework/ListClasses.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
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
}
