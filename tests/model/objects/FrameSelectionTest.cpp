#include "TimelineFixture.h"

#include "model/objects/CFrameSelection.h"

namespace {

// Layer, first frame, frame count of each entry.
using Entries = std::vector<std::tuple<CPicLayer*, int, int>>;

Entries Dump(CFrameSelectionList& list) {
    Entries entries;
    CFrameSelectionIter it(list);
    while (CFrameSelection* entry = it.GetNext()) {
        EXPECT_EQ(entry->layerCount, 1);
        entries.emplace_back(entry->layer, entry->start, entry->span);
    }
    return entries;
}

class FrameSelectionTest : public TimelineFixture {
protected:
    void SetUp() override {
        TimelineFixture::SetUp();
        for (CPicLayer*& layer : m_layers)
            layer = AddLayerWithSpans(m_page, {20});
    }

    CPicPage m_page;
    CPicLayer* m_layers[4] = {};
};

} // namespace

TEST_F(FrameSelectionTest, AddingARangeInsideASelectionDeselectsIt) {
    CFrameSelectionList list;
    CFrameSelection all(m_layers[0], 0, 20);
    list.AddItem(all);
    CFrameSelection middle(m_layers[0], 5, 5);
    list.AddItem(middle);
    EXPECT_EQ(Dump(list), (Entries{{m_layers[0], 0, 5}, {m_layers[0], 10, 10}}));
    CFrameSelection first;
    CFrameSelection second;
    ASSERT_TRUE(list.WinGetItem(0, &first));
    ASSERT_TRUE(list.WinGetItem(1, &second));
    EXPECT_EQ(first.activeFrame, 0u);
    EXPECT_EQ(second.activeFrame, 5u);
}

TEST_F(FrameSelectionTest, TouchingAndOverlappingRangesMerge) {
    struct Case {
        const char* name;
        int start1, span1, start2, span2;
        Entries expected;
    } cases[] = {
        {"touching", 0, 5, 5, 5, {{m_layers[1], 0, 10}}},
        {"overlapping", 0, 8, 3, 10, {{m_layers[1], 0, 13}}},
        {"apart", 0, 2, 5, 2, {{m_layers[1], 0, 2}, {m_layers[1], 5, 2}}},
        {"second first", 6, 4, 0, 6, {{m_layers[1], 0, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFrameSelectionList list;
        CFrameSelection a(m_layers[1], c.start1, c.span1);
        CFrameSelection b(m_layers[1], c.start2, c.span2);
        list.AddItem(a);
        list.AddItem(b);
        EXPECT_EQ(Dump(list), c.expected);
    }
}

TEST_F(FrameSelectionTest, BlocksSplitIntoOneEntryPerLayerInPageOrder) {
    CFrameSelectionList list;
    CFrameSelection low(m_layers[3], 2, 3);
    list.AddItem(low);
    CFrameSelection block(m_layers[0], 4, 3);
    block.layerCount = 3;
    list.AddItem(block);
    EXPECT_EQ(Dump(list),
              (Entries{{m_layers[0], 4, 3}, {m_layers[1], 4, 3}, {m_layers[2], 4, 3}, {m_layers[3], 2, 3}}));

    // Two overlapping blocks become bands: top only, both (united), lower only.
    CFrameSelectionList bands;
    CFrameSelection upper(m_layers[0], 0, 4);
    upper.layerCount = 2;
    CFrameSelection lower(m_layers[1], 2, 6);
    lower.layerCount = 2;
    bands.AddItem(upper);
    bands.AddItem(lower);
    EXPECT_EQ(Dump(bands), (Entries{{m_layers[0], 0, 4}, {m_layers[1], 0, 8}, {m_layers[2], 2, 6}}));
}

TEST_F(FrameSelectionTest, RectangleQueriesAndIndexes) {
    CFrameSelectionList list;
    EXPECT_EQ(list.GetRectSelection(nullptr), 0);
    EXPECT_EQ(list.IsLayerSelectionsOnly(), 1);
    CFrameSelection a(m_layers[1], 4, 3);
    CFrameSelection b(m_layers[2], 4, 3);
    list.AddItem(a);
    list.AddItem(b);
    CFrameSelection rect;
    ASSERT_EQ(list.GetRectSelection(&rect), 1);
    EXPECT_EQ(rect.layer, m_layers[1]);
    EXPECT_EQ(rect.layerCount, 2);
    EXPECT_EQ(rect.span, 3);

    CFrameSelectionList gap;
    CFrameSelection c(m_layers[1], 4, 3);
    CFrameSelection d(m_layers[3], 4, 3);
    gap.AddItem(c);
    gap.AddItem(d);
    EXPECT_EQ(gap.GetRectSelection(nullptr), 0);

    CFrameSelection untouched(m_layers[0], 9, 9);
    CFrameSelection out = untouched;
    EXPECT_EQ(list.WinGetItem(-1, &out), 0);
    EXPECT_EQ(list.WinGetItem(2, &out), 0);
    EXPECT_TRUE(out == untouched);
    EXPECT_EQ(list.GetItemIndex(b), 1);
    EXPECT_EQ(list.IsLayerSelectionsOnly(), 0);
    CFrameSelection* found = nullptr;
    EXPECT_EQ(list.FindItem(m_layers[2], 6, &found), 1);
    EXPECT_EQ(found->layer, m_layers[2]);
    EXPECT_EQ(list.FindItem(m_layers[2], 7, &found), 0);
}

TEST_F(FrameSelectionTest, WholeLayersMarksAndRemoval) {
    CFrameSelectionList list;
    CFrameSelection whole(m_layers[2]);
    EXPECT_EQ(whole.span, 20);
    list.AddItem(whole);
    CFrameSelection frames(m_layers[0], 1, 1);
    list.AddItem(frames);
    EXPECT_EQ(list.IsLayerSelected(m_layers[2]), 1);
    EXPECT_EQ(list.IsLayerSelected(m_layers[0]), 0);
    EXPECT_EQ(list.IsLayerSelected(nullptr), 0);

    list.MarkDeleted(1);
    list.DeleteMarked();
    EXPECT_EQ(list.HasSelection(), 0);

    list.AddItem(whole);
    list.AddItem(frames);
    EXPECT_EQ(list.RemoveByLayer(m_layers[2]), 1);
    EXPECT_EQ(list.RemoveByLayer(m_layers[2]), 0);
    EXPECT_EQ(list.RemoveByIndex(0), 1);
    EXPECT_EQ(list.RemoveByIndex(0), 0);
}

TEST_F(FrameSelectionTest, MergingNeverShortensAnEntry) {
    CFrameSelectionList list;
    CFrameSelection all(m_layers[0], 0, 20);
    list.InsertItemSorted(all);
    CFrameSelection inside(m_layers[0], 5, 5);
    list.InsertItemSorted(inside);
    EXPECT_EQ(Dump(list), (Entries{{m_layers[0], 0, 20}}));
}
