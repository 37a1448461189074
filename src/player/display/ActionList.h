#pragma once

#include <cstdint>

class ScriptThread;

// The queue of actions waiting to run: (first action, timeline) entries in a power-of-two ring
// addressed by running indexes, so appending and walking need neither modulo nor shifting.
class ActionList {
public:
    static constexpr uint32_t kInitialCapacity = 32;
    static constexpr uint32_t kMaxCapacity = 4096;

    uint32_t capacity = 0;
    uint32_t mask = 0;
    const uint8_t** actions = nullptr; // null marks a removed entry
    ScriptThread** timelines = nullptr;
    uint32_t head = 0; // the first entry not yet finished
    uint32_t tail = 0; // after the last entry

    ActionList();
    ~ActionList();
    ActionList(const ActionList&) = delete;
    ActionList& operator=(const ActionList&) = delete;

    // Appends an entry; a queue that cannot grow drops it.
    void PushAction(const uint8_t* action, ScriptThread* timeline);
    // Blanks the pending entries of the timeline, except its load and unload handlers when keep is set.
    void RemoveThread(ScriptThread* timeline, int keep);
    uint32_t Pending() const { return tail - head; }

private:
    bool Grow();
};
