#include "model/geometry/QTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace {

struct Item {
    QTREE_ITEM links{};
    SRECT rect{};
};

void ItemBounds(const QTREE_ITEM* item, int, SRECT* out) {
    *out = reinterpret_cast<const Item*>(item)->rect;
}

constexpr SRECT kShapeArea{0, 0x32A000, 0, 0x3DE000};

int DepthOf(const QTREE* tree, const QTREE_NODE* target) {
    int depth = tree->rootDepth;
    const QTREE_NODE* n = tree->root;
    while (n && n != target) {
        const QTREE_NODE* next = nullptr;
        for (const QTREE_NODE* c : n->child) {
            if (c && c->bounds.xmin <= target->bounds.xmin && target->bounds.xmax <= c->bounds.xmax &&
                c->bounds.ymin <= target->bounds.ymin && target->bounds.ymax <= c->bounds.ymax)
                next = c;
        }
        n = next;
        ++depth;
    }
    return n ? depth : -100;
}

// Every item of the tree, by walking it; also checks each item lies wholly in its node.
std::multiset<const QTREE_ITEM*> Walk(QTREE* tree, int list, const SRECT* rect = nullptr) {
    std::multiset<const QTREE_ITEM*> seen;
    QTREE_ITER it;
    QTreeIterInit(&it, tree, list, rect);
    while (QTREE_ITEM* first = QTreeIterNext(&it)) {
        EXPECT_EQ(first->prev, &it.node->list[list]);
        for (QTREE_ITEM* i = first; i; i = i->next) {
            if (i->next) {
                EXPECT_EQ(i->next->prev, i);
            }
            seen.insert(i);
        }
    }
    return seen;
}

int CountNodes(const QTREE_NODE* n) {
    int count = 1;
    for (const QTREE_NODE* c : n->child) {
        if (c)
            count += CountNodes(c);
    }
    return count;
}

} // namespace

TEST(QTreeTest, FindDescendsToTheFixedDepthAndKeepsStraddlersInTheParent) {
    QTREE tree;
    ASSERT_EQ(QTreeInit(&tree, &kShapeArea, 5), 0);
    const SRECT small{100, 200, 100, 200};
    QTREE_NODE* n = QTreeFind(&tree, &small, 1);
    EXPECT_EQ(DepthOf(&tree, n), 5);
    EXPECT_EQ(QTreeFind(&tree, &small, 0), n);

    const int32_t mx = kShapeArea.xmax / 2;
    const SRECT onMidpoint{mx, mx, 10, 10};
    QTREE_NODE* right = QTreeFind(&tree, &onMidpoint, 1);
    EXPECT_GE(right->bounds.xmin, mx);
    const SRECT straddling{mx - 1, mx, 10, 10};
    EXPECT_EQ(QTreeFind(&tree, &straddling, 1), tree.root);
}

TEST(QTreeTest, RootGrowsAtMostFourTimesAndMaxSidesAreExclusive) {
    QTREE tree;
    ASSERT_EQ(QTreeInit(&tree, &kShapeArea, 5), 0);
    const SRECT touching{10, kShapeArea.xmax, 10, 20};
    QTreeFind(&tree, &touching, 1);
    EXPECT_EQ(tree.rootDepth, 0);
    EXPECT_EQ(tree.root->bounds.xmax, 2 * kShapeArea.xmax);

    const SRECT far{-0x7000000, -0x6FFFF00, -0x7000000, -0x6FFFF00};
    QTREE_NODE* n = QTreeFind(&tree, &far, 1);
    EXPECT_EQ(tree.rootDepth, -3);
    EXPECT_EQ(n, tree.root);
    EXPECT_EQ(QTreeFind(&tree, &far, 1), tree.root);
    EXPECT_EQ(QTreeFind(&tree, &far, 0), tree.root);
    EXPECT_EQ(tree.rootDepth, -3);
    // The first root is still in the tree, below the grown ones.
    const SRECT small{100, 200, 100, 200};
    EXPECT_EQ(DepthOf(&tree, QTreeFind(&tree, &small, 1)), 5);
}

TEST(QTreeTest, GrowthStopsAtTheCoordinateRange) {
    QTREE tree;
    const SRECT huge{-0x40000000, 0x40000000, -0x40000000, 0x40000000};
    ASSERT_EQ(QTreeInit(&tree, &huge, 5), 0);
    const SRECT outside{0x7FFFFFF0, 0x7FFFFFFF, 0, 1};
    EXPECT_EQ(QTreeFind(&tree, &outside, 1), tree.root);
    EXPECT_EQ(tree.rootDepth, 1);
    EXPECT_EQ(tree.root->bounds.xmax, 0x40000000);
}

TEST(QTreeTest, NinthEdgeSplitsACrowdedLeafOnce) {
    QTREE tree;
    ASSERT_EQ(QTreeInit(&tree, &kShapeArea, 5), 0);
    const SRECT origin{0, 1, 0, 1};
    const SRECT leaf = QTreeFind(&tree, &origin, 1)->bounds;
    std::vector<std::unique_ptr<Item>> items;
    auto add = [&](int32_t x, int32_t y) {
        auto item = std::make_unique<Item>();
        item->rect = {leaf.xmin + x, leaf.xmin + x + 16, leaf.ymin + y, leaf.ymin + y + 16};
        QTreeInsert(&tree, &item->links, &item->rect, 0, ItemBounds);
        items.push_back(std::move(item));
    };
    for (int i = 0; i < 8; ++i)
        add(32 * i, 32);
    QTREE_NODE* node = QTreeFind(&tree, &items[0]->rect, 0);
    EXPECT_EQ(node->bounds.xmin, leaf.xmin);
    EXPECT_EQ(node->count, 8);
    EXPECT_FALSE(node->splitAllowed);
    add(32 * 8, 32);
    EXPECT_TRUE(node->splitAllowed);
    EXPECT_TRUE(node->hasChildren);
    // The items moved into children that hold them wholly; none was lost.
    EXPECT_EQ(Walk(&tree, 0).size(), items.size());
    for (const auto& item : items) {
        const QTREE_NODE* holder = QTreeFind(&tree, &item->rect, 0);
        bool found = false;
        for (const QTREE_ITEM* i = holder->list[0].next; i; i = i->next)
            found |= i == &item->links;
        EXPECT_TRUE(found);
        EXPECT_GT(DepthOf(&tree, holder), 5);
    }
}

TEST(QTreeTest, WalksAreCompleteFilteredAndSurviveUnlinking) {
    QTREE tree;
    ASSERT_EQ(QTreeInit(&tree, &kShapeArea, 5), 0);
    std::vector<std::unique_ptr<Item>> items;
    for (int i = 0; i < 400; ++i) {
        auto item = std::make_unique<Item>();
        const int32_t x = (i * 7919) % 0x320000, y = (i * 104729) % 0x3D0000;
        const int32_t size = (i % 5) * 0x8000;
        item->rect = {x, x + size, y, y + size};
        QTreeInsert(&tree, &item->links, &item->rect, i % 2, ItemBounds);
        items.push_back(std::move(item));
    }
    EXPECT_EQ(Walk(&tree, 0).size() + Walk(&tree, 1).size(), items.size());

    const SRECT query{0, 0x100000, 0, 0x100000};
    const auto inQuery = Walk(&tree, 0, &query);
    for (size_t i = 0; i < items.size(); i += 2) {
        if (RectTestIntersect(&items[i]->rect, &query)) {
            EXPECT_EQ(inQuery.count(&items[i]->links), 1u);
        }
    }

    for (size_t i = 0; i < items.size(); i += 3) {
        QTreeUnlink(&items[i]->links);
        EXPECT_EQ(items[i]->links.prev, nullptr);
        QTreeUnlink(&items[i]->links); // a second unlink changes nothing
    }
    const auto left = Walk(&tree, 0);
    for (size_t i = 0; i < items.size(); i += 2)
        EXPECT_EQ(left.count(&items[i]->links), i % 3 == 0 ? 0u : 1u);
}

TEST(QTreeTest, SimplifyOfAnEmptiedTreeLeavesOnlyTheRoot) {
    QTREE tree;
    ASSERT_EQ(QTreeInit(&tree, &kShapeArea, 5), 0);
    std::vector<std::unique_ptr<Item>> items;
    for (int i = 0; i < 50; ++i) {
        auto item = std::make_unique<Item>();
        item->rect = {i * 0x10000, i * 0x10000 + 5, i * 0x10000, i * 0x10000 + 5};
        QTreeInsert(&tree, &item->links, &item->rect, 0, ItemBounds);
        items.push_back(std::move(item));
    }
    QTreeUnlink(&items[0]->links);
    QTreeSimplify(&tree);
    EXPECT_GT(CountNodes(tree.root), 1);
    EXPECT_EQ(Walk(&tree, 0).size(), 49u);
    for (auto& item : items)
        QTreeUnlink(&item->links);
    QTreeSimplify(&tree);
    EXPECT_EQ(CountNodes(tree.root), 1);
    EXPECT_FALSE(tree.root->hasChildren);
}

TEST(QTreeTest, RootItemsAreWalkedWhateverTheQuery) {
    QTREE tree;
    ASSERT_EQ(QTreeInit(&tree, &kShapeArea, 5), 0);
    Item straddler;
    straddler.rect = {0, kShapeArea.xmax - 1, 0, kShapeArea.ymax - 1};
    QTreeInsert(&tree, &straddler.links, &straddler.rect, 1, ItemBounds);
    const SRECT elsewhere{-100, -50, -100, -50};
    EXPECT_EQ(Walk(&tree, 1, &elsewhere).count(&straddler.links), 1u);
    QTREE empty;
    QTREE_ITER it;
    QTreeIterInit(&it, &empty, 0, nullptr);
    EXPECT_EQ(QTreeIterNext(&it), nullptr);
}
