#pragma once

#include "raster/Geometry.h"

#include <cstdint>

// The spatial index of the shape engine: a region quadtree whose nodes hold doubly linked item
// lists. An item sits in the smallest node that wholly contains its rectangle; an item straddling
// a node's midpoints stays in that node. Coordinates are in the caller's units (shape units for
// shapes); the maximum sides of a node are exclusive.

// Any record that begins with these two links can be an item. prev points at the previous item or
// at the node's list head cell (whose next is the first item); prev is null exactly when the item
// is in no list.
struct QTREE_ITEM {
    QTREE_ITEM* next;
    QTREE_ITEM* prev;
};

struct QTREE_NODE {
    SRECT bounds;
    // 0 right-top, 1 left-top, 2 left-bottom, 3 right-bottom; y grows downward.
    QTREE_NODE* child[4];
    QTREE_ITEM list[2]; // heads: 0 edges, 1 vertices
    uint16_t count;     // items of list 0; exact after a full walk
    uint8_t hasChildren;
    uint8_t splitAllowed; // set once the node was split for crowding
};

struct QTREE {
    QTREE_NODE* root = nullptr;
    int16_t rootDepth = 0; // decreases by 1 each time the root grows; node depths are absolute
    int16_t minDepth = 0;  // the root stops growing at this depth
    int16_t maxDepth = 0;  // every item is pushed at least this deep

    QTREE() = default;
    ~QTREE();
    QTREE(const QTREE&) = delete;
    QTREE& operator=(const QTREE&) = delete;
};

// Depths run from the deepest root growth (-3) to the deepest split (12).
constexpr int kQTreeStackSize = 17;

struct QTREE_ITER {
    struct Entry {
        QTREE_NODE* node;
        uint16_t nextChild;
    };
    Entry stack[kQTreeStackSize];
    SRECT rect;
    int16_t top; // index of the stack top, -1 when the walk is over
    uint16_t list;
    QTREE_ITEM* item; // the item the caller reads next
    QTREE_NODE* node; // the node the current items come from
};

// The rectangle an item is indexed by, for the re-insertion that a split makes.
using QTreeItemBounds = void (*)(const QTREE_ITEM* item, int list, SRECT* out);

// 0, or -1 when the root node cannot be allocated. maxDepth is at most 12.
int QTreeInit(QTREE* tree, const SRECT* bounds, int maxDepth);
// Frees every node (never the items) and leaves the tree without a root.
void QTreeFree(QTREE* tree);
// A zeroed node over bounds; -1 when the pool is exhausted.
int QTreeNodeCreate(QTREE_NODE** out, const SRECT* bounds);
void QTreeNodeFree(QTREE_NODE* node);

// The node an item with that rectangle belongs in. Without create nothing changes and the answer is
// the deepest existing node containing the rectangle (the root for a rectangle outside it); with
// create, missing children are made and the root grows as needed. Never null once the tree has a root.
QTREE_NODE* QTreeFind(QTREE* tree, const SRECT* rect, int create);
// Pushes the item at the head of its node's list. Edges (list 0) are counted, and a childless node
// that comes to hold more than eight of them is split: its items are inserted again from the root.
void QTreeInsert(QTREE* tree, QTREE_ITEM* item, const SRECT* rect, int list, QTreeItemBounds bounds);
// Pushes the item at the head of the node's list without counting or splitting.
void QTreePush(QTREE_NODE* node, QTREE_ITEM* item, int list);
// Takes the item out of its list; nothing for an item in no list.
void QTreeUnlink(QTREE_ITEM* item);
// Frees empty childless subtrees; the root stays.
void QTreeSimplify(QTREE* tree);

// Walks the nodes meeting rect (the whole tree when null), children before their parent.
void QTreeIterInit(QTREE_ITER* iter, QTREE* tree, int list, const SRECT* rect);
// The first item of the next visited node whose list is not empty, also stored in iter->item, with
// the node in iter->node; null at the end.
QTREE_ITEM* QTreeIterNext(QTREE_ITER* iter);
