#include "../../framework/ArchiveBytes.h"
#include "../RecordingOXLHandler.h"
#include "DocumentFixture.h"
#include "app/application/CZadozuApp.h"
#include "app/stage/CStagePlayer.h"
#include "app/stage/StagePlayerFunctor.h"
#include "app/stageview/CZadozuView.h"
#include "framework/objects/ArrayClasses.h"
#include "model/document/CZadozuDoc.h"
#include "model/geometry/SnapRecord.h"
#include "model/objects/CDocumentPage.h"
#include "model/objects/CPicShape.h"
#include "model/objects/CUndoItem.h"
#include "model/objects/CUndoTransaction.h"
#include "model/objects/TransactionBlock.h"
#include "model/objects/TransactionDescriptor.h"
#include "model/symbols/CPicRect.h"
#include "model/symbols/ConnectionAcceptor.h"
#include "raster/Matrix3D.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using archive_bytes::Bytes;

namespace {

// Adds a straight edge [twips] with the given styles.
void AddLine(CPicShape& shape, SPOINT a, SPOINT b, int line, int fill0 = 0, int fill1 = 0) {
    CURVE c;
    CurveSetLine(&a, &b, &c);
    ShapeAddEdge(shape.GetShape(), c, line, fill0, fill1);
}

// A closed square of edges with a fill inside and a stroke of the given width.
void AddSquare(CPicShape& shape, int32_t x, int32_t y, int32_t size, int32_t width = 20,
               SRGB fillColor = {255, 0, 0, 255}) {
    SHAPE_LINE line;
    line.width = width;
    SHAPE_FILL fill;
    fill.color = fillColor;
    const int l = ShapeFindLine(shape.GetShape(), line);
    const int f = ShapeFindFill(shape.GetShape(), fill);
    const SPOINT p[4] = {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
    for (int i = 0; i < 4; ++i)
        AddLine(shape, p[i], p[(i + 1) % 4], l, f, 0);
}

class PropertyLog : public StagePlayerFunctor {
public:
    void BeginObject(CPicObj*) override {}
    void EndObject() override {}
    void AddBoolProperty(const char* name, bool value) override {
        props.push_back(std::string(name) + "=" + (value ? "true" : "false"));
    }
    void AddNumberProperty(const char*, double) override {}
    void AddStringProperty(const char*, const char*) override {}
    void AddColorProperty(const char* name, const SRGB&) override {
        props.push_back(std::string(name) + "=colour");
    }
    bool WantsSelection() const override { return true; }
    std::vector<std::string> props;
};

class ConnectedShape : public CPicShape {
public:
    ConnectedShape() { m_pConnectionAcceptor = &m_acceptor; }
    ConnectionAcceptor m_acceptor;
};

using CPicShapeTest = DocumentFixture;

TEST_F(CPicShapeTest, BoundsWithAndWithoutStrokesAreCachedUntilAChange) {
    CPicShape shape;
    AddSquare(shape, 0, 0, 200, 40);
    SRECT frame, extents;
    shape.GetFrame(&frame);
    EXPECT_TRUE(shape.BoundsValid());
    shape.GetExtents(&extents);
    EXPECT_EQ(frame.xmin, 0);
    EXPECT_EQ(frame.xmax, 200);
    EXPECT_EQ(extents.xmin, -20) << "half the line width";
    EXPECT_EQ(extents.ymax, 220);

    MATRIX move;
    MatrixTranslate(100, 0, &move);
    shape.Transform(&move, 0);
    EXPECT_FALSE(shape.BoundsValid());
    shape.GetFrame(&frame);
    EXPECT_EQ(frame.xmin, 100);
    CPicBounds raw;
    shape.GetRawBounds(&raw);
    EXPECT_EQ(raw.rect.xmin, -20) << "raw bounds stay in the shape's own space";
}

TEST_F(CPicShapeTest, KeylineEffectPerspectiveAndShapeBounds) {
    CPicObj group;
    auto* shape = new CPicShape;
    group.AddChild(shape, CPicObj::kAddTop);
    AddSquare(*shape, 0, 0, 200, 40);
    SRECT keyline;
    shape->GetKeylineBounds(&keyline);
    EXPECT_EQ(keyline.xmin, 0) << "the stroke's centre line";
    EXPECT_EQ(keyline.xmax, 200);

    CPicBounds shapes;
    group.GetShapeBounds(&shapes);
    EXPECT_EQ(shapes.rect.xmin, -20);

    MATRIX twice;
    MatrixIdentity(&twice);
    twice.a = twice.d = 0x20000;
    CPicBounds effect;
    group.GetEffectBounds(&effect, &twice);
    EXPECT_EQ(effect.rect.xmax, 440);

    Matrix3D move(MATRIX{0x10000, 0, 0, 0x10000, 1000, 0});
    CPicBounds perspective;
    group.GetPerspectiveBounds(&perspective, &move);
    EXPECT_EQ(perspective.rect.xmin, 980);
    EXPECT_EQ(perspective.rect.xmax, 1220);
}

TEST_F(CPicShapeTest, CachedBoundsFollowEveryEdit) {
    CPicObj root;
    auto* group = new CPicShape;
    root.AddChild(group, CPicObj::kAddTop);
    auto* member = new CPicShape;
    AddSquare(*member, 0, 0, 100);
    group->AddChild(member, CPicObj::kAddTop);
    auto* other = new CPicShape;
    AddSquare(*other, 0, 0, 10);
    group->AddChild(other, CPicObj::kAddTop);
    group->SetSelected(true); // a selected group invalidates itself when a member changes
    auto settled = [&] {
        CPicUpdate drain;
        root.CalcUpdate(&drain);
        SRECT frame;
        group->GetFrame(&frame);
        return frame;
    };
    EXPECT_EQ(settled().xmax, 100);

    MATRIX move;
    MatrixTranslate(1000, 0, &move);
    member->SetMatrix(&move);
    SRECT frame;
    group->GetFrame(&frame);
    EXPECT_EQ(frame.xmax, 1100) << "during the edit";
    EXPECT_EQ(settled().xmax, 1100) << "after the update pass";
    SRECT extents;
    group->GetExtents(&extents);
    EXPECT_EQ(extents.xmax, 1110) << "another kind of query is not answered from the frame's cache";
    group->GetFrame(&frame);
    EXPECT_EQ(frame.xmax, 1100);

    // Two geometry edits in one cycle: only the first reports back.
    AddLine(*other, SPOINT{0, 0}, SPOINT{5000, 0}, 0);
    group->GetFrame(&frame);
    AddLine(*other, SPOINT{0, 0}, SPOINT{7000, 0}, 0);
    group->GetFrame(&frame);
    EXPECT_EQ(frame.xmax, 7000);
    EXPECT_EQ(settled().xmax, 7000);

    delete other; // gone without an update pass
    group->GetFrame(&frame);
    EXPECT_EQ(frame.xmax, 1100);
}

TEST_F(CPicShapeTest, TheInspectorCallsASelectedBreakableShapeAGroup) {
    CPicObj frame;
    auto* group = new CPicShape;
    auto* drawn = new CPicShape;
    drawn->SetFloater(1);
    frame.AddChild(group, CPicObj::kAddTop);
    frame.AddChild(drawn, CPicObj::kAddTop);
    CZadozuView view;
    view.m_editPath.push_back(&frame);
    EXPECT_EQ(group->GetPIID(), 5);
    EXPECT_EQ(drawn->GetPIObjectDescription(&view), CString("Shape"));
    group->SetSelected(true);
    EXPECT_EQ(drawn->GetPIObjectDescription(&view), CString("Group"));
    EXPECT_EQ(drawn->GetPIObjectDescription(nullptr), CString("Shape"));
}

TEST_F(CPicShapeTest, NormalizeBakesTheMatrixIn) {
    CPicShape shape;
    AddSquare(shape, 0, 0, 100);
    EXPECT_EQ(shape.Normalize(), 0) << "nothing to do for the identity";
    MATRIX m;
    MatrixIdentity(&m);
    m.a = m.d = 0x20000;
    m.tx = 50;
    shape.SetMatrix(&m);
    SRECT before, after;
    shape.GetFrame(&before);
    EXPECT_EQ(shape.Normalize(), 1);
    MATRIX now;
    shape.GetMatrix(&now);
    EXPECT_TRUE(MatrixIsIdentity(&now));
    shape.GetFrame(&after);
    EXPECT_EQ(before.xmin, after.xmin);
    EXPECT_EQ(before.xmax, after.xmax);
    EXPECT_EQ(after.xmax, 250);
}

TEST_F(CPicShapeTest, AnEmptyShapeReportsAnEmptyPathAndWritesNothing) {
    CPicShape shape;
    shape.SetFloater(1);
    PropertyLog log;
    shape.GetDataForObject(log);
    EXPECT_EQ(log.props[0], "emptyPath=true");
    EXPECT_EQ(log.props[1], "reload=false");
    RecordingOXLHandler handler;
    EXPECT_TRUE(shape.WriteOXL(&handler));
    EXPECT_TRUE(handler.lines.empty());

    CPicShape drawn;
    AddSquare(drawn, 0, 0, 10);
    PropertyLog drawnLog;
    drawn.GetDataForObject(drawnLog);
    EXPECT_EQ(drawnLog.props[0], "reload=false") << "an unchanged shape has nothing to reload";
}

TEST_F(CPicShapeTest, AGroupWithoutEdgesWritesOnlyItsMembers) {
    CPicShape group;
    auto* member = new CPicShape;
    member->SetFloater(1);
    AddSquare(*member, 0, 0, 10);
    group.AddChild(member, CPicObj::kAddTop);
    group.AddChild(new CPicShape, CPicObj::kAddTop); // nothing to write
    RecordingOXLHandler handler;
    EXPECT_TRUE(group.WriteOXL(&handler));
    std::vector<std::string> elements;
    for (const std::string& line : handler.lines)
        if (line.rfind("addEdge", 0) != 0 && line.rfind("add", 0) != 0)
            elements.push_back(line.substr(0, line.find(' ')));
    EXPECT_EQ(elements, (std::vector<std::string>{"startDOMGroup", "startProperty", "startDOMShape",
                                                  "endDOMShape", "endProperty", "endDOMGroup"}));
}

TEST_F(CPicShapeTest, AShapeWritesItsStylesAndEdges) {
    CPicShape shape;
    shape.SetFloater(1);
    AddLine(shape, SPOINT{0, 0}, SPOINT{200, 0}, ShapeFindLine(shape.GetShape(), SHAPE_LINE{}));
    RecordingOXLHandler handler;
    EXPECT_TRUE(shape.WriteOXL(&handler));
    EXPECT_EQ(handler.Transcript(),
              "startDOMShape {name= locked=0 selected=0 background=0 cache=0 uid=} 0 1\n"
              "addStrokeStyle 1 0 0 0 1 1\n"
              "addEdge 0 0 1 0 0 100 0 200 0 1\n"
              "endDOMShape\n");
}

TEST_F(CPicShapeTest, TransparentBlackIsReportedAsAFoundColour) {
    struct Case {
        const char* name;
        bool line;
    };
    for (const Case& c : {Case{"line", true}, Case{"fill", false}}) {
        SCOPED_TRACE(c.name);
        CPicShape shape;
        if (c.line) {
            SHAPE_LINE line;
            line.color = SRGB{0, 0, 0, 0};
            AddLine(shape, SPOINT{0, 0}, SPOINT{1000, 0}, ShapeFindLine(shape.GetShape(), line));
        } else {
            AddSquare(shape, 0, 0, 1000, 20, SRGB{0, 0, 0, 0});
        }
        CPicHitTest test(c.line ? SPOINT{500, 5} : SPOINT{500, 500}, 10, 10);
        test.wantsColor = true;
        EXPECT_TRUE(shape.HitTest(&test));
        EXPECT_TRUE(test.colorFound);
        EXPECT_EQ(test.color.red, 1);
        EXPECT_EQ(test.color.green, 1);
        EXPECT_EQ(test.color.blue, 1);
        EXPECT_EQ(test.color.alpha, 0);
    }
}

TEST_F(CPicShapeTest, HitTestingHonoursTheMatrix) {
    CPicShape shape;
    AddSquare(shape, 0, 0, 100);
    MATRIX move;
    MatrixTranslate(1000, 0, &move);
    shape.SetMatrix(&move);
    CPicHitTest inside(SPOINT{1050, 50}, 1, 1);
    CPicHitTest before(SPOINT{50, 50}, 1, 1);
    EXPECT_TRUE(shape.HitTest(&inside));
    EXPECT_FALSE(shape.HitTest(&before));
}

TEST_F(CPicShapeTest, RectangleHandlesThatCoincideReportAnOverlap) {
    CPicRect rect;
    rect.SetRect(SRECT{0, 100, 0, 4}); // handles 0 (corner) and 7 (side middle) lie 2 twips apart
    SPOINT found, pt{0, 0};
    bool overlap = false;
    EXPECT_EQ(rect.HitHandle(&found, &pt, 10, &overlap), 0);
    EXPECT_TRUE(overlap);
    CPicRect tall;
    tall.SetRect(SRECT{0, 100, 0, 400});
    SPOINT corner{0, 400};
    EXPECT_EQ(tall.HitHandle(&found, &corner, 10, &overlap), 0);
    EXPECT_FALSE(overlap);
    SPOINT far{5000, 5000};
    EXPECT_EQ(tall.HitHandle(&found, &far, 10, &overlap), -1);
}

TEST_F(CPicShapeTest, BreakApartOnlyAsksWithTheTestMode) {
    CPicObj parent;
    auto* group = new CPicShape;
    parent.AddChild(group, CPicObj::kAddTop);
    group->AddChild(new CPicShape, CPicObj::kAddTop);
    group->AddChild(new CPicShape, CPicObj::kAddTop);
    EXPECT_EQ(group->BreakApart(-32000), 1);
    EXPECT_NE(group->GetFirstChild(), nullptr) << "asking changes nothing";
    EXPECT_EQ(group->GetInstanceIconID(), 669);

    EXPECT_EQ(group->BreakApart(0), 1);
    EXPECT_EQ(group->GetFirstChild(), nullptr);
    EXPECT_TRUE(group->IsFloater());
    int siblings = 0;
    for (CPicObj* child = parent.GetFirstChild(); child; child = child->GetNext())
        ++siblings;
    EXPECT_EQ(siblings, 3);

    EXPECT_EQ(group->BreakApart(-32000), 0) << "a floating shape cannot be broken apart";
    EXPECT_EQ(group->GetInstanceIconID(), 672);
}

TEST_F(CPicShapeTest, RecordAndGeometryLevelsFollowTheRelease) {
    struct Case {
        int release;
        int version;
    };
    for (const Case& c : {Case{5, 2}, Case{7, 2}, Case{8, 3}, Case{9, 6}, Case{11, 6}, Case{4, 6}}) {
        SCOPED_TRACE(c.release);
        m_doc->SetOxaVersionForSaveAs(c.release);
        CPicShape shape;
        AddSquare(shape, 10, 20, 300, 60);
        shape.GetShape()->lines[0].capStyle = 2;
        const Bytes bytes = archive_bytes::Store([&](CArchive& ar) {
            ar.m_pDocument = m_doc.get();
            EXPECT_EQ(shape.GetShapeVersionForStore(ar), c.version);
            shape.Serialize(ar);
        });
        CPicShape copy;
        archive_bytes::Load(bytes, [&](CArchive& ar) { copy.Serialize(ar); });
        CPicObj::FreeLostList(0);
        EXPECT_EQ(copy.EdgeCount(), 4);
        SRECT a, b;
        shape.GetFrame(&a);
        copy.GetFrame(&b);
        EXPECT_TRUE(RectEqual(&a, &b, 0));
        // Cap styles exist from geometry level 1 on.
        EXPECT_EQ(copy.GetShape()->lines[0].capStyle, c.version >= 3 ? 2 : 0);
    }
}

TEST_F(CPicShapeTest, UnknownAndMangledShapeRecordsThrow) {
    CPicShape shape;
    AddSquare(shape, 0, 0, 10);
    const Bytes good = archive_bytes::Store([&](CArchive& ar) { shape.Serialize(ar); });
    const size_t versionAt = 15; // after the base record of a shape without children
    ASSERT_EQ(good[versionAt], 6);

    auto cause = [](const Bytes& bytes) {
        const int c = archive_bytes::LoadCause(bytes, [](CArchive& ar) {
            CPicShape copy;
            copy.Serialize(ar);
        });
        CPicObj::FreeLostList(0);
        return c;
    };
    Bytes newer = good;
    newer[versionAt] = 7;
    EXPECT_EQ(cause(newer), 3);

    // An edge naming a style the record does not hold.
    Bytes badStyle = good;
    badStyle[badStyle.size() - 6] = 9;
    EXPECT_NE(cause(badStyle), -1);

    // An edge count far beyond the bytes left.
    Bytes hugeCount(good.begin(), good.end());
    const size_t countAt = good.size() - 4 * 23 - 4;
    hugeCount[countAt + 3] = 0x7F;
    EXPECT_NE(cause(hugeCount), -1);

    for (size_t cut = 0; cut < good.size(); ++cut) {
        SCOPED_TRACE(cut);
        EXPECT_NE(cause(Bytes(good.begin(), good.begin() + cut)), -1);
    }
}

TEST_F(CPicShapeTest, OlderReleasesWarnOfEnhancedStrokeBeforeGradients) {
    CPicShape shape;
    SHAPE_LINE line;
    line.enhanced = true;
    SHAPE_FILL fill;
    fill.enhanced = true;
    ShapeFindFill(shape.GetShape(), fill);
    ShapeFindLine(shape.GetShape(), line);
    CStringArray warnings;
    EXPECT_TRUE(shape.GetSerializeWarning(7, warnings));
    ASSERT_EQ(warnings.GetSize(), 2);
    EXPECT_EQ(warnings.GetAt(0), CString("Enhanced Stroke"));
    EXPECT_EQ(warnings.GetAt(1), CString("Enhanced gradients"));
    CStringArray none;
    EXPECT_FALSE(shape.GetSerializeWarning(8, none));
}

TEST_F(CPicShapeTest, ReadOXLTakesOnlyA36CharacterIdentifier) {
    for (size_t length : {35u, 37u}) {
        ConnectedShape shape;
        shape.m_acceptor.SetUniqueID("kept");
        const std::string id(length, 'z');
        EXPECT_EQ(shape.ReadOXL("", true, true, false, false, id.c_str(), true), 1);
        EXPECT_STREQ(shape.m_acceptor.GetUniqueID(), "kept");
        EXPECT_TRUE(shape.IsLocked());
        EXPECT_EQ(shape.GetDrawingObjectKind(), 1);
    }
    ConnectedShape shape;
    const std::string id(36, 'q');
    shape.ReadOXL("", false, false, false, false, id.c_str(), false);
    EXPECT_EQ(std::string(shape.m_acceptor.GetUniqueID()), id);
}

TEST_F(CPicShapeTest, MergeChildrenBatchesSmallShapesIntoALargeOne) {
    CPicShape target;
    for (int i = 0; i < 50; ++i)
        AddSquare(target, i * 100, 0, 50); // 200 edges
    MATRIX move;
    MatrixTranslate(0, 10000, &move);
    for (int i = 0; i < 30; ++i) {
        auto* small = new CPicShape;
        small->SetFloater(1);
        AddSquare(*small, i * 100, 0, 50);
        small->SetMatrix(&move);
        target.AddChild(small, CPicObj::kAddTop);
    }
    auto* notFloating = new CPicShape;
    AddSquare(*notFloating, 0, 0, 5);
    target.AddChild(notFloating, CPicObj::kAddTop);
    target.MergeChildren(true);
    EXPECT_EQ(target.EdgeCount(), 200 + 30 * 4);
    EXPECT_EQ(target.GetFirstChild(), notFloating) << "only floaters merge when asked";
    SRECT frame;
    target.GetFrame(&frame);
    EXPECT_EQ(frame.ymax, 10050) << "children are merged under their own matrices";
}

TEST_F(CPicShapeTest, ConvertToDrawingObjectPlacesTheCopyAboveTheShape) {
    CPicObj parent;
    auto* below = new CPicShape;
    auto* shape = new CPicShape;
    auto* above = new CPicShape;
    parent.AddChild(below, CPicObj::kAddTop);
    parent.AddChild(shape, CPicObj::kAddTop);
    parent.AddChild(above, CPicObj::kAddTop);
    AddSquare(*shape, 0, 0, 10);
    shape->SetSelected(true);
    CPicShape* copy = shape->ConvertToDrawingObject();
    EXPECT_EQ(copy->GetDrawingObjectKind(), 1);
    EXPECT_EQ(copy->EdgeCount(), 4);
    EXPECT_TRUE(copy->IsSelected());
    EXPECT_EQ(copy->GetPrev(), above);
    EXPECT_EQ(copy->GetNext(), shape);
    EXPECT_FALSE(copy->IsGroup());
    EXPECT_TRUE(shape->IsGroup());
}

TEST_F(CPicShapeTest, ChangesAreReportedOnceAndGrowTheUpdate) {
    CPicObj root;
    auto* shape = new CPicShape;
    root.AddChild(shape, CPicObj::kAddTop);
    CPicUpdate drain;
    root.CalcUpdate(&drain);
    AddSquare(*shape, 1000, 1000, 100);
    CPicUpdate update;
    root.CalcUpdate(&update);
    EXPECT_FALSE(update.IsEmpty());
    EXPECT_LE(update.rect.left, 900) << "the changed area grows by 100 twips";
    EXPECT_GE(update.rect.right, 1200);
}

// A square of 100 twips under the root, moved right by dx.
CPicShape* AddMovedSquare(CPicObj& root, int32_t dx) {
    auto* shape = new CPicShape;
    root.AddChild(shape, CPicObj::kAddTop);
    AddSquare(*shape, 0, 0, 100);
    MATRIX move;
    MatrixTranslate(dx, 0, &move);
    shape->SetMatrix(&move);
    return shape;
}

TEST_F(CPicShapeTest, SnappingAndLassoClassificationUseTheMatrix) {
    CPicObj root;
    AddMovedSquare(root, 1000);

    SnapRecord record;
    const SPOINT near{1103, 96};
    SnapInit(&record, &near, 10);
    root.Snap(&record);
    EXPECT_EQ(record.kind, SnapRecord::kVertex);
    EXPECT_EQ(record.snapped.x, 1100);
    EXPECT_EQ(record.snapped.y, 100);
    EXPECT_TRUE(MatrixIsIdentity(&record.matrix)) << "the record's matrix is restored";
    const SPOINT far{0, 0};
    SnapInit(&record, &far, 10);
    root.Snap(&record);
    EXPECT_EQ(record.kind, SnapRecord::kNone);

    const std::vector<SPOINT> around{{900, -100}, {1200, -100}, {1200, 200}, {900, 200}};
    const std::vector<SPOINT> half{{900, -100}, {1050, -100}, {1050, 200}, {900, 200}};
    const std::vector<SPOINT> elsewhere{{0, 0}, {10, 0}, {10, 10}};
    EXPECT_EQ(root.PathCompare(around), 2);
    EXPECT_EQ(root.PathCompare(half), 3);
    EXPECT_EQ(root.PathCompare(elsewhere), 1);
}

TEST_F(CPicShapeTest, SpecialStrokesGoUnlessTheyBorderAnOrdinaryFill) {
    CPicShape shape;
    SHAPE* g = shape.GetShape();
    SHAPE_LINE plain;
    plain.width = 40;
    SHAPE_LINE special;
    special.flags = 0x10;
    SHAPE_FILL fill;
    SHAPE_FILL specialFill;
    specialFill.flags = 0x04;
    specialFill.color = SRGB{0, 255, 0, 255};
    const int lPlain = ShapeFindLine(g, plain), lSpecial = ShapeFindLine(g, special);
    const int fPlain = ShapeFindFill(g, fill), fSpecial = ShapeFindFill(g, specialFill);
    AddLine(shape, SPOINT{0, 0}, SPOINT{100, 0}, lPlain);
    AddLine(shape, SPOINT{0, 10}, SPOINT{100, 10}, lSpecial, fPlain, 0);   // borders an ordinary fill
    AddLine(shape, SPOINT{0, 20}, SPOINT{100, 20}, lSpecial, fSpecial, 0); // borders only a special fill
    AddLine(shape, SPOINT{0, 30}, SPOINT{100, 30}, lSpecial);              // borders nothing
    AddLine(shape, SPOINT{0, 40}, SPOINT{100, 40}, 0, fSpecial, 0);

    shape.DeleteSpecialFillStroke(true, false, true);
    ASSERT_EQ(shape.EdgeCount(), 3);
    SHAPE_LINE got;
    ASSERT_TRUE(ShapeGetLine(g, g->edges[1].line, &got));
    EXPECT_EQ(got.width, 40) << "the kept special stroke takes the first ordinary line style";
    EXPECT_EQ(g->edges[2].fill0, 0) << "special fills are dropped";
}

TEST_F(CPicShapeTest, EnvelopesBelongToDrawingObjectFloaterGroupsOnly) {
    CPicShape plain;
    SHAPE outline;
    CURVE c;
    SPOINT a{0, 0}, b{10, 10};
    CurveSetLine(&a, &b, &c);
    ShapeAddEdge(&outline, c, 0, 0, 0);
    plain.SetEnvelopeShape(&outline, true);
    EXPECT_EQ(plain.GetEnvelopeShape(), nullptr);

    CPicShape drawing;
    drawing.SetDrawingObjectKind(1);
    drawing.SetEnvelopeShape(&outline, true);
    ASSERT_NE(drawing.GetEnvelopeShape(), nullptr);
    EXPECT_EQ(drawing.GetEnvelopeShape()->EdgeCount(), 1);
    drawing.ClearEnvelope(1);
    EXPECT_NE(drawing.GetEnvelopeShape(), nullptr) << "1 removes corner envelopes only";
    drawing.ClearEnvelope(0);
    EXPECT_EQ(drawing.GetEnvelopeShape(), nullptr);

    SPOINT corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    drawing.SetProxyEnvelopePoints(corners, false);
    SPOINT out[25];
    EXPECT_TRUE(drawing.GetProxyEnvelopePoints(out, false));
    EXPECT_EQ(out[2].x, 1);
    drawing.ClearEnvelope(2);
    EXPECT_FALSE(drawing.GetProxyEnvelopePoints(out, false));
}

TEST_F(CPicShapeTest, TheFirstChangeOfATransactionRecordsTheShapeOnce) {
    CPicObj root;
    CPicShape* shape = AddMovedSquare(root, 0);
    MATRIX move;
    MatrixTranslate(30, 0, &move);
    CPicUpdate drain;
    root.CalcUpdate(&drain); // the update pass that ends every transaction
    // Recording by hand, without a page whose end would run the update pass.
    CUndoTransaction step;
    CDocumentPage page;
    CUndoTransaction::theUndo = &step;
    CUndoTransaction::theCurrentPage = &page;
    AddSquare(*shape, 500, 0, 100);
    shape->SetMatrix(&move);
    AddSquare(*shape, 900, 0, 100);
    CUndoTransaction::theUndo = nullptr;
    CUndoTransaction::theCurrentPage = nullptr;
    ASSERT_NE(step.m_pItems, nullptr);
    EXPECT_EQ(step.m_pItems->m_pNext, nullptr) << "one item for all the changes";
    EXPECT_EQ(shape->EdgeCount(), 12);

    step.m_pItems->Apply();
    EXPECT_EQ(shape->EdgeCount(), 4);
    MATRIX now;
    shape->GetMatrix(&now);
    EXPECT_TRUE(MatrixIsIdentity(&now));
    CPicUpdate update;
    root.CalcUpdate(&update);
    EXPECT_GE(update.rect.right, 1000) << "the geometry that went away is redrawn";

    // Without a transaction nothing is recorded.
    AddSquare(*shape, 0, 500, 10);
    EXPECT_EQ(step.m_pItems->m_pNext, nullptr);
}

// A stage player that logs the shape builds and refreshes it is asked for.
class BuildLog : public CStagePlayer {
public:
    void RefreshObject(CPicObj*, int flags) override { log.push_back("refresh " + std::to_string(flags)); }
    void BuildShape(CPicObj*, const SHAPE* s, const MATRIX*) override { Add("shape", s); }
    void BuildShapeFill(CPicObj*, const SHAPE* s, const MATRIX*, bool outline) override {
        Add(outline ? "outline-fill" : "fill", s);
    }
    void BuildShapeStroke(CPicObj*, const SHAPE* s, const MATRIX*) override { Add("stroke", s); }
    void BuildMaskShape(CPicObj*, const SHAPE* s, const MATRIX*) override { Add("mask", s); }
    void BuildOutlineShape(CPicObj*, const SHAPE* s, const MATRIX*) override { Add("outline", s); }
    void Add(const char* what, const SHAPE* s) {
        log.push_back(std::string(what) + " " + std::to_string(s->EdgeCount()));
    }
    std::vector<std::string> log;
};

TEST_F(CPicShapeTest, TheStagePlayerBuildsWhatTheRequestSelects) {
    CPicShape shape;
    AddSquare(shape, 0, 0, 100);
    shape.GetShape()->edges[0].selected = true;
    auto* child = new CPicShape;
    AddLine(*child, SPOINT{0, 0}, SPOINT{5, 5}, 0);
    shape.AddChild(child, CPicObj::kAddTop);
    BuildLog player;
    const struct {
        uint32_t request;
        std::vector<std::string> log;
    } cases[] = {
        {0, {"shape 4"}},
        {CPicShape::kBuildFills | CPicShape::kBuildOutline, {"outline-fill 4"}},
        {CPicShape::kBuildStrokes, {"stroke 4", "stroke 1"}},
        {CPicShape::kBuildStrokes | CPicShape::kBuildNoSelectedStrokes, {"stroke 4"}},
        {CPicShape::kBuildMask, {"mask 4"}},
        {CPicShape::kBuildOutline, {"outline 4"}},
        {CPicShape::kBuildPreEnvelope, {"shape 0"}},
        {CPicShape::kBuildChildren, {"shape 4", "shape 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        player.log.clear();
        EXPECT_EQ(shape.BuildEdges(&player, 0, c.request, nullptr), 1);
        EXPECT_EQ(player.log, c.log);
    }

    CPicShape empty;
    player.log.clear();
    EXPECT_TRUE(empty.UpdateSelf(&player));
    EXPECT_EQ(player.log, (std::vector<std::string>{"refresh 1"}));
}

} // namespace
