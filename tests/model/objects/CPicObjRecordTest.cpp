#include "../../framework/ArchiveBytes.h"
#include "../RecordingOXLHandler.h"
#include "DocumentFixture.h"
#include "app/application/CZadozuApp.h"
#include "framework/objects/ArrayClasses.h"
#include "model/document/CZadozuDoc.h"
#include "model/objects/CPicObj.h"
#include "model/objects/CPicShape.h"
#include "model/symbols/CPicRect.h"
#include "model/symbols/ConnectionAcceptor.h"
#include "model/symbols/GraphicEffectInstance.h"
#include "publish/components/CPersistentData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <memory>
#include <string>

using archive_bytes::Bytes;

// A screen object: never read back as selected.
class TestScreenObj : public CPicObj {
    DECLARE_SERIAL(TestScreenObj)
public:
    bool IsScreenObj() override { return true; }
};
IMPLEMENT_SERIAL(TestScreenObj, CPicObj, 1)

// An object with a connection end, effects and persistent data.
class TestConnectedObj : public CPicObj {
    DECLARE_SERIAL(TestConnectedObj)
public:
    TestConnectedObj() {
        m_pConnectionAcceptor = &m_acceptor;
        m_pGraphicEffectInstance = &m_effects;
    }
    CPersistentData* GetPersistentData() override { return m_data.get(); }
    void SetPersistentData(CPersistentData* data) override { m_data.reset(data); }
    bool ObjSupportsPersistentData() override { return true; }

    ConnectionAcceptor m_acceptor;
    GraphicEffectInstance m_effects;
    std::unique_ptr<CPersistentData> m_data;
};
IMPLEMENT_SERIAL(TestConnectedObj, CPicObj, 1)

namespace {

Bytes ClassRecord(const char* name) {
    Bytes bytes{0xFF, 0xFF, 0x01, 0x00, BYTE(std::strlen(name)), 0x00};
    for (const char* c = name; *c != 0; ++c)
        bytes.push_back(BYTE(*c));
    return bytes;
}

void Append(Bytes& bytes, std::initializer_list<int> values) {
    for (int v : values)
        bytes.push_back(BYTE(v));
}

Bytes Write(CPicObj* obj, CDocument* doc = nullptr) {
    return archive_bytes::Store([&](CArchive& ar) {
        ar.m_pDocument = doc;
        ar.WriteObject(obj);
    });
}

// Reads one object; the caller owns it.
CPicObj* Read(const Bytes& bytes) {
    CPicObj* obj = nullptr;
    archive_bytes::Load(bytes, [&](CArchive& ar) { ar >> obj; });
    CPicObj::FreeLostList(0);
    return obj;
}

using CPicObjRecordTest = DocumentFixture;

TEST_F(CPicObjRecordTest, AFreshObjectWritesTheBaseRecord) {
    CPicObj obj;
    Bytes expected = ClassRecord("CPicObj");
    Append(expected,
           {0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00});
    EXPECT_EQ(Write(&obj), expected);
}

TEST_F(CPicObjRecordTest, ChildrenReadBackInTheSameStackingOrder) {
    CPicObj root;
    for (int i = 0; i < 3; ++i) {
        auto* child = new CPicObj;
        SPOINT c{i * 100, i};
        child->SetCenter(&c);
        root.AddChild(child, CPicObj::kAddBottom);
    }
    root.Lock(1, 1);
    const Bytes bytes = Write(&root);
    std::unique_ptr<CPicObj> copy(Read(bytes));
    ASSERT_TRUE(copy);
    int i = 0;
    for (CPicObj* child = copy->GetFirstChild(); child; child = child->GetNext(), ++i)
        EXPECT_EQ(child->GetStoredCenter().x, i * 100);
    EXPECT_EQ(i, 3);
    EXPECT_TRUE(copy->IsLocked());
    EXPECT_TRUE(copy->IsBackground());
    EXPECT_EQ(Write(copy.get()), bytes) << "written again, the record is the same";
}

TEST_F(CPicObjRecordTest, TheRecordVersionFollowsTheTargetRelease) {
    struct Case {
        int release;
        int version;
        size_t dataBytes; // after the class record
    };
    // version, flags, null child, then the centre from version 1, kind and cache from 4, the
    // identifier at 6.
    const Case cases[] = {{4, 6, 15}, {5, 1, 12},  {6, 1, 12},  {7, 2, 12},  {8, 4, 14},
                          {9, 5, 14}, {10, 5, 14}, {11, 6, 15}, {115, 6, 15}};
    const size_t header = ClassRecord("CPicObj").size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.release);
        m_doc->SetOxaVersionForSaveAs(c.release);
        CPicObj obj;
        const Bytes bytes = Write(&obj, m_doc.get());
        ASSERT_GT(bytes.size(), header);
        EXPECT_EQ(bytes[header], c.version);
        EXPECT_EQ(bytes.size() - header, c.dataBytes);
    }
}

TEST_F(CPicObjRecordTest, OlderReleasesGetPrimitivesAsDrawingObjects) {
    m_doc->SetOxaVersionForSaveAs(7);
    CPicObj root;
    auto* rect = new CPicRect;
    rect->SetRect(SRECT{0, 100, 0, 50});
    root.AddChild(rect, CPicObj::kAddTop);
    const Bytes bytes = Write(&root, m_doc.get());
    std::unique_ptr<CPicObj> copy(Read(bytes));
    ASSERT_TRUE(copy && copy->GetFirstChild());
    EXPECT_FALSE(copy->GetFirstChild()->IsPicRect());
    EXPECT_TRUE(copy->GetFirstChild()->IsPicShape());
    EXPECT_EQ(static_cast<CPicShape*>(copy->GetFirstChild())->EdgeCount(), 4);
    // The written tree holds the drawing object in the primitive's place.
    ASSERT_NE(root.GetFirstChild(), nullptr);
    EXPECT_FALSE(root.GetFirstChild()->IsPicRect());
    EXPECT_EQ(root.GetFirstChild()->GetNext(), nullptr);
}

TEST_F(CPicObjRecordTest, AVersionZeroRecordKeepsTheCentreUnset) {
    Bytes bytes = ClassRecord("CPicObj");
    Append(bytes, {0x00, 0x01, 0x00, 0x00});
    std::unique_ptr<CPicObj> obj(Read(bytes));
    ASSERT_TRUE(obj);
    EXPECT_FALSE(obj->IsCenterSet());
    EXPECT_TRUE(obj->IsFloater());
}

TEST_F(CPicObjRecordTest, AScreenObjectSavedSelectedReadsBackUnselected) {
    TestScreenObj obj;
    obj.SetSelected(true);
    const Bytes bytes = Write(&obj);
    std::unique_ptr<CPicObj> copy(Read(bytes));
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->IsSelected());
}

TEST_F(CPicObjRecordTest, IdentifiersAreReadInFullOrConsumed) {
    TestConnectedObj obj;
    const std::string id36(36, 'x');
    obj.m_acceptor.SetUniqueID(id36.c_str());
    std::unique_ptr<CPicObj> copy(Read(Write(&obj)));
    ASSERT_TRUE(copy);
    EXPECT_EQ(std::string(copy->GetUniqueID(false)), id36);

    // Without an acceptor the identifier's bytes are still consumed.
    Bytes bytes = ClassRecord("CPicObj");
    Append(bytes, {0x06, 0x00, 0x00, 0x00, 0, 0, 0, 0x80, 0, 0, 0, 0x80, 0, 0, 'a', 'b', 'c', 0, 0x5A});
    int sentinel = 0;
    CPicObj* plain = nullptr;
    archive_bytes::Load(bytes, [&](CArchive& ar) {
        ar >> plain;
        BYTE b = 0;
        ar >> b;
        sentinel = b;
    });
    CPicObj::FreeLostList(0);
    delete plain;
    EXPECT_EQ(sentinel, 0x5A);
}

TEST_F(CPicObjRecordTest, MangledRecordsThrowAndLeakNothing) {
    Bytes tooNew = ClassRecord("CPicObj");
    // Version 7 with one child that reads fine.
    Append(tooNew, {0x07, 0x00, 0x01, 0x80, 0x06, 0x00, 0x00, 0x00, 0, 0, 0, 0x80, 0, 0, 0, 0x80,
                    0,    0,    0,    0x00, 0x00, 0,    0,    0,    0, 0, 0, 0,    0, 0, 0, 0});
    EXPECT_EQ(archive_bytes::LoadCause(tooNew,
                                       [](CArchive& ar) {
                                           CPicObj* obj = nullptr;
                                           ar >> obj;
                                       }),
              3);
    CPicObj::FreeLostList(1);
    EXPECT_EQ(CPicObj::sTheLostList, reinterpret_cast<CPicObj*>(1));

    Bytes longID = ClassRecord("CPicObj");
    Append(longID, {0x06, 0x00, 0x00, 0x00, 0, 0, 0, 0x80, 0, 0, 0, 0x80, 0, 0});
    longID.insert(longID.end(), 40, 'y');
    longID.push_back(0);
    EXPECT_EQ(archive_bytes::LoadCause(longID,
                                       [](CArchive& ar) {
                                           CPicObj* obj = nullptr;
                                           ar >> obj;
                                       }),
              3);
    CPicObj::FreeLostList(1);

    // A child that refers back to the object being read would make a cycle.
    Bytes cycle = ClassRecord("CPicObj");
    Append(cycle, {0x06, 0x00, 0x02, 0x00});
    EXPECT_NE(archive_bytes::LoadCause(cycle,
                                       [](CArchive& ar) {
                                           CPicObj* obj = nullptr;
                                           ar >> obj;
                                       }),
              -1);
    CPicObj::FreeLostList(1);
}

TEST_F(CPicObjRecordTest, EveryCutShortRecordThrows) {
    CPicObj root;
    root.AddChild(new CPicObj, CPicObj::kAddTop);
    auto* shape = new CPicShape;
    CURVE c;
    SPOINT a{0, 0}, b{100, 100};
    CurveSetLine(&a, &b, &c);
    SHAPE_LINE line;
    ShapeAddEdge(shape->GetShape(), c, ShapeFindLine(shape->GetShape(), line), 0, 0);
    root.AddChild(shape, CPicObj::kAddTop);
    const Bytes bytes = Write(&root);
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        const Bytes part(bytes.begin(), bytes.begin() + cut);
        bool threw = false;
        try {
            archive_bytes::Load(part, [](CArchive& ar) {
                CPicObj* obj = nullptr;
                ar >> obj;
                delete obj;
            });
        } catch (CException* e) {
            threw = true;
            e->Delete();
        }
        CPicObj::FreeLostList(1);
        EXPECT_TRUE(threw);
    }
}

TEST_F(CPicObjRecordTest, MangledBytesGiveAnExceptionOrATreeNeverACrash) {
    CPicObj root;
    for (int i = 0; i < 3; ++i) {
        auto* shape = new CPicShape;
        SHAPE_LINE line;
        SHAPE_FILL fill;
        const int l = ShapeFindLine(shape->GetShape(), line), f = ShapeFindFill(shape->GetShape(), fill);
        for (int k = 0; k < 3; ++k) {
            CURVE c;
            SPOINT a{k * 10, i}, b{k * 10 + 5, i + 7};
            CurveSetLine(&a, &b, &c);
            ShapeAddEdge(shape->GetShape(), c, l, f, 0);
        }
        shape->AddChild(new TestConnectedObj, CPicObj::kAddTop);
        root.AddChild(shape, CPicObj::kAddTop);
    }
    const Bytes good = Write(&root);
    std::mt19937 random(1234);
    for (int round = 0; round < 5000; ++round) {
        Bytes bytes = good;
        const int flips = 1 + int(random() % 3);
        for (int i = 0; i < flips; ++i)
            bytes[random() % bytes.size()] = BYTE(random());
        try {
            archive_bytes::Load(bytes, [](CArchive& ar) {
                CPicObj* obj = nullptr;
                ar >> obj;
                CPicObj::FreeLostList(0);
                delete obj;
            });
        } catch (CException* e) {
            e->Delete();
        }
        CPicObj::FreeLostList(1);
    }
}

TEST_F(CPicObjRecordTest, FreeLostListDeletesOrDissolves) {
    const Bytes bytes = Write(std::make_unique<CPicObj>().get());
    CPicObj* kept = nullptr;
    archive_bytes::Load(bytes, [&](CArchive& ar) { ar >> kept; });
    EXPECT_TRUE(kept->IsOnLostList());
    CPicObj::FreeLostList(0);
    EXPECT_FALSE(kept->IsOnLostList());
    delete kept;

    CPicObj* freed = nullptr;
    archive_bytes::Load(bytes, [&](CArchive& ar) { ar >> freed; });
    CPicObj::FreeLostList(1); // the sanitizers see it go
    EXPECT_EQ(CPicObj::sTheLostList, reinterpret_cast<CPicObj*>(1));
}

TEST_F(CPicObjRecordTest, TheMatrixAndTransformationPointInThePackage) {
    CPicShape shape;
    RecordingOXLHandler identity;
    shape.WriteOXLMatrix(&identity);
    EXPECT_TRUE(identity.lines.empty()) << "an identity matrix writes no property";

    MATRIX m;
    MatrixIdentity(&m);
    m.a = m.d = 0x20000;
    m.tx = 200;
    shape.SetMatrix(&m);
    SPOINT center{400, 200};
    shape.SetCenter(&center);
    RecordingOXLHandler handler;
    shape.WriteOXLMatrix(&handler);
    shape.WriteOXLTransformationPoint(&handler);
    EXPECT_EQ(handler.Transcript(), "startProperty 21\naddMatrix 2 0 0 2 10 0\nendProperty 21\n"
                                    "startProperty 43\naddPoint 5 5\nendProperty 43\n");

    CPicShape reread;
    reread.ReadOXLMatrix(egrt::COXMatrix{2, 0, 0, 2, 10, 0});
    reread.ReadOXLTransformationPoint(egrt::COXReal(5), egrt::COXReal(5));
    EXPECT_EQ(reread.GetStoredCenter().x, 400);
    EXPECT_EQ(reread.GetStoredCenter().y, 200);

    MATRIX singular{0, 0, 0, 0, 0, 0};
    shape.SetMatrix(&singular);
    RecordingOXLHandler flat;
    shape.WriteOXLTransformationPoint(&flat);
    EXPECT_EQ(flat.lines.at(1), "addPoint 20 10")
        << "a singular matrix writes the point in parent coordinates";
}

TEST_F(CPicObjRecordTest, AFlattenedExportAppliesTheExportMatrixToObjectsButNotShapes) {
    m_app->m_exportNestingLevel = 1;
    m_app->m_hasExportMatrix = true;
    MatrixTranslate(200, 0, &m_app->m_exportMatrix);
    CPicObj obj;
    egrt::COXMatrix matrix;
    EXPECT_TRUE(obj.GetOXLMatrix(matrix));
    EXPECT_EQ(matrix.tx, 10);
    CPicShape shape;
    EXPECT_FALSE(shape.GetOXLMatrix(matrix));
    m_app->m_exportNestingLevel = 0;
    EXPECT_FALSE(obj.GetOXLMatrix(matrix));
}

TEST_F(CPicObjRecordTest, PackageFlagsAreSetDirectly) {
    CPicObj obj;
    egrt::COQElementAttrs attrs;
    attrs.locked = true;
    attrs.selected = true;
    obj.ReadOXLFlags(attrs);
    EXPECT_TRUE(obj.IsLocked());
    EXPECT_TRUE(obj.IsSelected()) << "no side effects of locking";
    egrt::COQElementAttrs out;
    obj.WriteOXLFlags(out);
    EXPECT_TRUE(out.locked && out.selected && !out.background);
}

TEST_F(CPicObjRecordTest, PersistentDataItemsReplaceByName) {
    TestConnectedObj obj;
    obj.AddPersistentDataItem(new CStringPersistentData(CString("a"), CString("1")));
    obj.AddPersistentDataItem(new CStringPersistentData(CString("a"), CString("2")));
    ASSERT_NE(obj.GetPersistentData(), nullptr);
    EXPECT_EQ(obj.GetPersistentData()->GetCount(), 1);
    auto* item = static_cast<CStringPersistentData*>(obj.GetPersistentData()->GetDataItem(CString("a")));
    EXPECT_EQ(item->GetValue(), CString("2"));
    obj.RemovePersistentDataItem(CString("a"));
    EXPECT_EQ(obj.GetPersistentData()->GetCount(), 0);
    obj.RemovePersistentDataItem(CString("missing"));

    CPicObj plain;
    auto* ignored = new CStringPersistentData(CString("b"), CString("1"));
    plain.AddPersistentDataItem(ignored);
    EXPECT_EQ(plain.GetPersistentData(), nullptr);
    delete ignored;
}

TEST_F(CPicObjRecordTest, OlderReleasesWarnOfFilters) {
    TestConnectedObj obj;
    obj.m_effects.SetFilterCount(1);
    CStringArray warnings;
    EXPECT_TRUE(obj.GetSerializeWarning(7, warnings));
    ASSERT_EQ(warnings.GetSize(), 1);
    EXPECT_EQ(warnings.GetAt(0), CString("Filters"));
    EXPECT_FALSE(obj.GetSerializeWarning(7, warnings)) << "each text is listed once";
    CStringArray none;
    EXPECT_FALSE(obj.GetSerializeWarning(8, none));
}

TEST_F(CPicObjRecordTest, CacheAsBitmapTravelsWithTheRecord) {
    TestConnectedObj obj;
    obj.m_effects.SetCacheAsBitmap(1);
    std::unique_ptr<CPicObj> copy(Read(Write(&obj)));
    ASSERT_TRUE(copy);
    EXPECT_EQ(static_cast<TestConnectedObj*>(copy.get())->m_effects.GetCacheAsBitmap(), 1);
}

} // namespace
