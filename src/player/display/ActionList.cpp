#include "player/display/ActionList.h"

#include "player/core/ScriptThread.h"

#include <new>

ActionList::ActionList() {
    actions = new (std::nothrow) const uint8_t*[kInitialCapacity];
    timelines = new (std::nothrow) ScriptThread*[kInitialCapacity];
    if (actions && timelines) {
        capacity = kInitialCapacity;
        mask = capacity - 1;
    }
}

ActionList::~ActionList() {
    delete[] actions;
    delete[] timelines;
}

bool ActionList::Grow() {
    const uint32_t grown = capacity ? capacity * 2 : kInitialCapacity;
    if (grown > kMaxCapacity)
        return false;
    const uint8_t** newActions = new (std::nothrow) const uint8_t*[grown];
    ScriptThread** newTimelines = new (std::nothrow) ScriptThread*[grown];
    if (!newActions || !newTimelines) {
        delete[] newActions;
        delete[] newTimelines;
        return false;
    }
    const uint32_t newMask = grown - 1;
    for (uint32_t i = head; i != tail; i++) {
        newActions[i & newMask] = actions[i & mask];
        newTimelines[i & newMask] = timelines[i & mask];
    }
    delete[] actions;
    delete[] timelines;
    actions = newActions;
    timelines = newTimelines;
    capacity = grown;
    mask = newMask;
    return true;
}

void ActionList::PushAction(const uint8_t* action, ScriptThread* timeline) {
    if (tail - head >= capacity && !Grow())
        return;
    actions[tail & mask] = action;
    timelines[tail & mask] = timeline;
    tail++;
}

void ActionList::RemoveThread(ScriptThread* timeline, int keep) {
    for (uint32_t i = head; i != tail; i++) {
        const uint32_t at = i & mask;
        if (timelines[at] != timeline)
            continue;
        if (keep && timeline && timeline->behaviors.IsLoadUnload(actions[at]))
            continue;
        actions[at] = nullptr;
        timelines[at] = nullptr;
    }
}
