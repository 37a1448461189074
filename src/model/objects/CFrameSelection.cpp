#include "model/objects/CFrameSelection.h"

#include "model/objects/CPicLayer.h"
#include "model/objects/CPicPage.h"

#include <algorithm>

namespace {

CPicLayer* Below(const CPicLayer* layer) { return layer != nullptr ? layer->LayerBelow() : nullptr; }

// The page order of a layer; layers without a page sort first.
int PageIndex(const CPicLayer* layer) {
    if (layer == nullptr || layer->Page() == nullptr)
        return -1;
    return layer->Page()->GetLayerIndex(layer);
}

} // namespace

CFrameSelection::CFrameSelection(CPicLayer* l)
    : layer(l), layerCount(1), span(l != nullptr ? l->GetNumFrames() : 0), wholeLayer(1) {}

CFrameSelection::CFrameSelection(CPicLayer* l, int s, int n)
    : layer(l), start(s), layerCount(1), span(n), activeFrame(uint32_t(s)) {}

bool CFrameSelection::ContainsLayer(const CPicLayer* target) const {
    const CPicLayer* walk = layer;
    for (int i = 0; i < layerCount; ++i) {
        if (walk == target)
            return true;
        walk = Below(walk);
    }
    return false;
}

int CFrameSelection::OverlappingSelections(const CFrameSelection& other, int* contained) const {
    if (contained != nullptr)
        *contained = 0;
    const bool frames = (start <= other.start && other.start < End()) || (other.start <= start && start < other.End());
    if (!frames)
        return 0;
    const CFrameSelection& outer = ContainsLayer(other.layer) ? *this : other;
    const CFrameSelection& inner = &outer == this ? other : *this;
    const CPicLayer* walk = outer.layer;
    int met = 0;
    while (met < outer.layerCount && walk != inner.layer) {
        walk = Below(walk);
        ++met;
    }
    if (met >= outer.layerCount)
        return 0;
    if (contained != nullptr) {
        const bool innerEndsInside = outer.layerCount - met >= inner.layerCount;
        *contained = innerEndsInside && inner.start >= outer.start && inner.End() <= outer.End() ? 1 : 0;
    }
    return 1;
}

void CFrameSelectionList::AddItem(CFrameSelection& selection) {
    if (m_list.IsEmpty()) {
        AddItemToList(selection);
        return;
    }
    for (POSITION pos = m_list.GetHeadPosition(); pos != nullptr;) {
        const POSITION at = pos;
        CFrameSelection existing = m_list.GetNext(pos);
        int contained = 0;
        if (!existing.OverlappingSelections(selection, &contained))
            continue;
        m_list.RemoveAt(at);
        if (contained) {
            // What is left of the existing entry outside the new block stays selected.
            if (selection.start - existing.start > 0) {
                CFrameSelection before(existing.layer, existing.start, selection.start - existing.start);
                InsertItemSorted(before);
            }
            if (existing.End() - selection.End() > 0) {
                CFrameSelection after(selection.layer, selection.End(), existing.End() - selection.End());
                after.activeFrame = uint32_t(selection.start);
                InsertItemSorted(after);
            }
        } else {
            MergeItems(selection, existing);
        }
        return;
    }
    AddItemToList(selection);
}

void CFrameSelectionList::AddItemToList(CFrameSelection& selection) {
    CPicLayer* layer = selection.layer;
    for (int i = 0; i < std::max(selection.layerCount, 1); ++i) {
        CFrameSelection one = selection;
        one.layer = layer;
        one.layerCount = 1;
        InsertItemSorted(one);
        layer = Below(layer);
        if (layer == nullptr)
            break;
    }
}

POSITION CFrameSelectionList::InsertItemSorted(CFrameSelection& selection) {
    if (m_list.IsEmpty())
        return m_list.AddHead(selection);
    const int index = PageIndex(selection.layer);
    POSITION firstOfLayer = nullptr;
    POSITION before = nullptr;
    for (POSITION pos = m_list.GetHeadPosition(); pos != nullptr;) {
        const POSITION at = pos;
        const CFrameSelection& entry = m_list.GetNext(pos);
        if (entry.mark != 0)
            continue;
        if (entry.layer == selection.layer) {
            if (firstOfLayer == nullptr)
                firstOfLayer = at;
            if (entry.start >= selection.start) {
                before = at;
                break;
            }
            continue;
        }
        if (firstOfLayer != nullptr || PageIndex(entry.layer) > index) {
            before = at;
            break;
        }
    }
    const POSITION inserted = before != nullptr ? m_list.InsertBefore(before, selection) : m_list.AddTail(selection);
    if (firstOfLayer == nullptr || firstOfLayer == before)
        firstOfLayer = inserted;
    MergeSelectionLayer(firstOfLayer, selection.layer);
    return inserted;
}

void CFrameSelectionList::MergeSelectionLayer(POSITION position, CPicLayer* layer) {
    POSITION pos = position;
    while (pos != nullptr) {
        CFrameSelection& current = m_list.GetAt(pos);
        if (current.layer != layer)
            return;
        POSITION nextPos = pos;
        m_list.GetNext(nextPos);
        if (nextPos == nullptr)
            return;
        const CFrameSelection& next = m_list.GetAt(nextPos);
        if (next.layer != layer)
            return;
        if (current.start <= next.start && next.start <= current.End()) {
            // An entry inside the current one must not shorten it.
            current.span = std::max(current.span, next.End() - current.start);
            m_list.RemoveAt(nextPos);
        } else {
            pos = nextPos;
        }
    }
}

void CFrameSelectionList::MergeItems(CFrameSelection& a, CFrameSelection& b) {
    const bool aOnTop = PageIndex(a.layer) <= PageIndex(b.layer);
    const CFrameSelection top = aOnTop ? a : b;
    const CFrameSelection low = aOnTop ? b : a;
    const int topIndex = PageIndex(top.layer);
    const int lowIndex = PageIndex(low.layer);
    const int topEnd = topIndex + top.layerCount;
    const int lowEnd = lowIndex + low.layerCount;

    CPicLayer* layer = top.layer;
    auto addBand = [&](int layers, int start, int end, bool first) {
        if (layers <= 0 || layer == nullptr)
            return;
        CFrameSelection band = first ? top : CFrameSelection();
        band.layer = layer;
        band.layerCount = layers;
        band.start = start;
        band.span = end - start;
        if (!first)
            band.activeFrame = uint32_t(start);
        for (int i = 0; i < layers && layer != nullptr; ++i)
            layer = Below(layer);
        AddItem(band);
    };
    addBand(lowIndex - topIndex, top.start, top.End(), true);
    const int bothEnd = std::min(topEnd, lowEnd);
    addBand(bothEnd - lowIndex, std::min(top.start, low.start), std::max(top.End(), low.End()),
            lowIndex == topIndex);
    const CFrameSelection& longer = topEnd > lowEnd ? top : low;
    addBand(std::max(topEnd, lowEnd) - bothEnd, longer.start, longer.End(), false);
}

int CFrameSelectionList::WinGetItem(int index, CFrameSelection* out) const {
    const POSITION pos = m_list.FindIndex(index);
    if (pos == nullptr)
        return 0;
    if (out != nullptr)
        *out = m_list.GetAt(pos);
    return 1;
}

int CFrameSelectionList::IsLayerSelected(const CPicLayer* layer) const {
    if (layer == nullptr)
        return 0;
    for (POSITION pos = m_list.GetHeadPosition(); pos != nullptr;) {
        const CFrameSelection& entry = m_list.GetNext(pos);
        if (entry.wholeLayer != 0 && entry.layer == layer)
            return 1;
    }
    return 0;
}

int CFrameSelectionList::IsLayerSelectionsOnly() const {
    for (POSITION pos = m_list.GetHeadPosition(); pos != nullptr;)
        if (m_list.GetNext(pos).wholeLayer == 0)
            return 0;
    return 1;
}

int CFrameSelectionList::FindItem(const CPicLayer* layer, int frame, CFrameSelection** out) {
    for (POSITION pos = m_list.GetHeadPosition(); pos != nullptr;) {
        CFrameSelection& entry = m_list.GetNext(pos);
        if (entry.ContainsLayer(layer) && entry.start <= frame && frame < entry.End()) {
            if (out != nullptr)
                *out = &entry;
            return 1;
        }
    }
    return 0;
}

int CFrameSelectionList::GetItemIndex(const CFrameSelection& selection) const {
    int index = 0;
    for (POSITION pos = m_list.GetHeadPosition(); pos != nullptr; ++index) {
        const CFrameSelection& entry = m_list.GetNext(pos);
        if (entry.layer == selection.layer && entry.start == selection.start &&
            entry.layerCount == selection.layerCount && entry.span == selection.span)
            return index;
    }
    return -1;
}

int CFrameSelectionList::GetRectSelection(CFrameSelection* out) const {
    if (m_list.IsEmpty())
        return 0;
    POSITION pos = m_list.GetHeadPosition();
    const CFrameSelection& first = m_list.GetNext(pos);
    const CFrameSelection* previous = &first;
    while (pos != nullptr) {
        const CFrameSelection& entry = m_list.GetNext(pos);
        if (entry.layer == nullptr || entry.layer != Below(previous->layer) || entry.start != first.start ||
            entry.span != first.span)
            return 0;
        previous = &entry;
    }
    if (out != nullptr) {
        *out = first;
        out->layerCount = m_list.GetCount();
    }
    return 1;
}

int CFrameSelectionList::RemoveByIndex(int index) {
    const POSITION pos = m_list.FindIndex(index);
    if (pos == nullptr)
        return 0;
    m_list.RemoveAt(pos);
    return 1;
}

int CFrameSelectionList::RemoveByLayer(const CPicLayer* layer) {
    int removed = 0;
    for (POSITION pos = m_list.GetHeadPosition(); pos != nullptr;) {
        const POSITION at = pos;
        if (m_list.GetNext(pos).layer == layer) {
            m_list.RemoveAt(at);
            removed = 1;
        }
    }
    return removed;
}

void CFrameSelectionList::MarkDeleted(int mark) {
    for (POSITION pos = m_list.GetHeadPosition(); pos != nullptr;)
        m_list.GetNext(pos).mark = uint32_t(mark);
}

void CFrameSelectionList::DeleteMarked() {
    for (POSITION pos = m_list.GetHeadPosition(); pos != nullptr;) {
        const POSITION at = pos;
        const CFrameSelection entry = m_list.GetNext(pos);
        if (entry.mark == 0)
            continue;
        if (entry.layer != nullptr) {
            entry.layer->InvalidateFlag(entry.wholeLayer != 0 ? 3 : 2);
            entry.layer->GetUpdate().AddRange(entry.start, entry.End() - 1);
        }
        m_list.RemoveAt(at);
    }
}

void CFrameSelectionList::Invalidate() {
    for (POSITION pos = m_list.GetHeadPosition(); pos != nullptr;) {
        const CFrameSelection& entry = m_list.GetNext(pos);
        if (entry.layer == nullptr)
            continue;
        entry.layer->InvalidateFlag(3);
        entry.layer->GetUpdate().AddRange(entry.start, entry.End() - 1);
    }
}

CFrameSelection* CFrameSelectionIter::GetNext() {
    if (m_pos == nullptr)
        return nullptr;
    return &m_list.m_list.GetNext(m_pos);
}

const CFrameSelection* CFrameSelectionConstIter::GetNext() {
    if (m_pos == nullptr)
        return nullptr;
    return &m_list.m_list.GetNext(m_pos);
}
