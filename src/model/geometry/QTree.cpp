#include "model/geometry/QTree.h"

#include "utility/collections/ChunkAlloc.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kSplitCount = 8;
constexpr int kDeepestSplit = 12;
constexpr int kDeepestRoot = -3;

ChunkAlloc& NodePool() {
    static ChunkAlloc qtreeNodeAlloc(sizeof(QTREE_NODE), 1454, 0, 0x71747265);
    return qtreeNodeAlloc;
}

bool Inside(const SRECT* r, const SRECT* n) {
    return r->xmin >= n->xmin && r->xmax < n->xmax && r->ymin >= n->ymin && r->ymax < n->ymax;
}

// -1 when the rectangle straddles a midpoint.
int Quadrant(const SRECT* n, const SRECT* r, SRECT* quad) {
    const int32_t mx = int32_t((int64_t(n->xmin) + n->xmax) >> 1);
    const int32_t my = int32_t((int64_t(n->ymin) + n->ymax) >> 1);
    bool right;
    if (r->xmin >= mx)
        right = true;
    else if (r->xmax < mx)
        right = false;
    else
        return -1;
    bool top;
    if (r->ymax < my)
        top = true;
    else if (r->ymin >= my)
        top = false;
    else
        return -1;
    quad->xmin = right ? mx : n->xmin;
    quad->xmax = right ? n->xmax : mx;
    quad->ymin = top ? n->ymin : my;
    quad->ymax = top ? my : n->ymax;
    if (top)
        return right ? 0 : 1;
    return right ? 3 : 2;
}

// Doubles the root towards rect; false when it cannot (no memory or beyond the coordinate range).
bool GrowRoot(QTREE* tree, const SRECT* rect) {
    const SRECT old = tree->root->bounds;
    const int64_t w = int64_t(old.xmax) - old.xmin;
    const int64_t h = int64_t(old.ymax) - old.ymin;
    const bool left = rect->xmin < old.xmin;
    const bool up = rect->ymin < old.ymin;
    const int64_t xmin = left ? old.xmin - w : old.xmin;
    const int64_t xmax = left ? old.xmax : old.xmax + w;
    const int64_t ymin = up ? old.ymin - h : old.ymin;
    const int64_t ymax = up ? old.ymax : old.ymax + h;
    // INT32_MIN is the empty-rectangle marker, so it is no usable bound either.
    if (xmin <= INT32_MIN || ymin <= INT32_MIN || xmax > INT32_MAX || ymax > INT32_MAX)
        return false;
    const SRECT grown{int32_t(xmin), int32_t(xmax), int32_t(ymin), int32_t(ymax)};
    QTREE_NODE* root = nullptr;
    if (QTreeNodeCreate(&root, &grown) < 0)
        return false;
    const int corner = left ? (up ? 3 : 0) : (up ? 2 : 1);
    root->child[corner] = tree->root;
    root->hasChildren = 1;
    tree->root = root;
    --tree->rootDepth;
    return true;
}

void SplitNode(QTREE* tree, QTREE_NODE* node, QTreeItemBounds bounds) {
    node->splitAllowed = 1;
    node->count = 0;
    for (int list = 0; list < 2; ++list) {
        QTREE_ITEM* item = node->list[list].next;
        node->list[list].next = nullptr;
        while (item) {
            QTREE_ITEM* next = item->next;
            SRECT r;
            bounds(item, list, &r);
            QTreeInsert(tree, item, &r, list, bounds);
            item = next;
        }
    }
}

// 1 when the subtree holds no item and may go.
int QTreeNodeSimplify(QTREE_NODE* node) {
    const bool hasItems = node->list[0].next || node->list[1].next;
    if (node->hasChildren) {
        node->hasChildren = 0;
        for (QTREE_NODE*& child : node->child) {
            if (!child)
                continue;
            if (QTreeNodeSimplify(child)) {
                QTreeNodeFree(child);
                child = nullptr;
            } else {
                node->hasChildren = 1;
            }
        }
    }
    return !hasItems && !node->hasChildren ? 1 : 0;
}

} // namespace

QTREE::~QTREE() {
    if (root)
        QTreeFree(this);
}

int QTreeNodeCreate(QTREE_NODE** out, const SRECT* bounds) {
    auto* node = static_cast<QTREE_NODE*>(NodePool().Alloc());
    *out = node;
    if (!node)
        return -1;
    std::memset(static_cast<void*>(node), 0, sizeof *node);
    node->bounds = *bounds;
    return 0;
}

void QTreeNodeFree(QTREE_NODE* node) {
    for (QTREE_NODE* child : node->child) {
        if (child)
            QTreeNodeFree(child);
    }
    NodePool().Free(node);
}

int QTreeInit(QTREE* tree, const SRECT* bounds, int maxDepth) {
    if (tree->root)
        QTreeFree(tree);
    tree->rootDepth = 1;
    tree->minDepth = kDeepestRoot;
    tree->maxDepth = int16_t(std::clamp(maxDepth, 1, kDeepestSplit));
    return QTreeNodeCreate(&tree->root, bounds);
}

void QTreeFree(QTREE* tree) {
    if (tree->root)
        QTreeNodeFree(tree->root);
    tree->root = nullptr;
}

QTREE_NODE* QTreeFind(QTREE* tree, const SRECT* rect, int create) {
    int d = tree->rootDepth;
    QTREE_NODE* n = tree->root;
    while (!Inside(rect, &n->bounds)) {
        if (!create || tree->minDepth >= d)
            return tree->root;
        if (!GrowRoot(tree, rect)) {
            tree->minDepth = int16_t(d);
            return tree->root;
        }
        n = tree->root;
        d = tree->rootDepth;
    }
    while (d < tree->maxDepth || n->hasChildren || (d <= kDeepestSplit - 1 && n->splitAllowed)) {
        SRECT quad;
        const int q = Quadrant(&n->bounds, rect, &quad);
        if (q < 0)
            break;
        if (!n->child[q]) {
            if (!create || QTreeNodeCreate(&n->child[q], &quad) < 0)
                break;
            n->hasChildren = 1;
        }
        n = n->child[q];
        ++d;
    }
    return n;
}

void QTreeInsert(QTREE* tree, QTREE_ITEM* item, const SRECT* rect, int list, QTreeItemBounds bounds) {
    QTREE_NODE* node = QTreeFind(tree, rect, 1);
    QTreePush(node, item, list);
    if (list != 0)
        return;
    if (node->count < UINT16_MAX)
        ++node->count;
    if (node->count > kSplitCount && !node->hasChildren && !node->splitAllowed)
        SplitNode(tree, node, bounds);
}

void QTreePush(QTREE_NODE* node, QTREE_ITEM* item, int list) {
    QTREE_ITEM* head = &node->list[list];
    item->next = head->next;
    item->prev = head;
    if (head->next)
        head->next->prev = item;
    head->next = item;
}

void QTreeUnlink(QTREE_ITEM* item) {
    if (!item->prev)
        return;
    item->prev->next = item->next;
    if (item->next)
        item->next->prev = item->prev;
    item->next = nullptr;
    item->prev = nullptr;
}

void QTreeSimplify(QTREE* tree) {
    if (tree->root)
        QTreeNodeSimplify(tree->root);
}

void QTreeIterInit(QTREE_ITER* iter, QTREE* tree, int list, const SRECT* rect) {
    iter->list = uint16_t(list);
    iter->item = nullptr;
    iter->node = nullptr;
    if (!tree->root) {
        iter->top = -1;
        return;
    }
    iter->rect = rect ? *rect : tree->root->bounds;
    iter->top = 0;
    iter->stack[0] = {tree->root, 0};
}

QTREE_ITEM* QTreeIterNext(QTREE_ITER* iter) {
    while (iter->top >= 0) {
        QTREE_ITER::Entry& e = iter->stack[iter->top];
        QTREE_NODE* pushed = nullptr;
        if (e.node->hasChildren) {
            while (e.nextChild < 4 && !pushed) {
                QTREE_NODE* child = e.node->child[e.nextChild++];
                if (child && RectTestIntersect(&child->bounds, &iter->rect))
                    pushed = child;
            }
        }
        // Depths are bounded by the tree's rules, so the stack cannot overflow; the check keeps a
        // damaged tree from writing past it.
        if (pushed && iter->top + 1 < kQTreeStackSize) {
            iter->stack[++iter->top] = {pushed, 0};
            continue;
        }
        if (pushed)
            continue;
        QTREE_NODE* node = e.node;
        --iter->top;
        if (QTREE_ITEM* first = node->list[iter->list].next) {
            iter->item = first;
            iter->node = node;
            return first;
        }
    }
    iter->item = nullptr;
    iter->node = nullptr;
    return nullptr;
}
