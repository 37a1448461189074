#pragma once

#include <cstdint>

class ScriptThread;
class SParser;

// Clip events: single bits of the clip-action event flags.
enum : uint32_t {
    clipEventLoad = 0x1,
    clipEventEnterFrame = 0x2,
    clipEventUnload = 0x4,
    clipEventMouseMove = 0x8,
    clipEventMouseDown = 0x10,
    clipEventMouseUp = 0x20,
    clipEventKeyDown = 0x40,
    clipEventKeyUp = 0x80,
    clipEventData = 0x100,
    clipEventInitialize = 0x200,
    clipEventPress = 0x400,
    clipEventRelease = 0x800,
    clipEventReleaseOutside = 0x1000,
    clipEventRollOver = 0x2000,
    clipEventRollOut = 0x4000,
    clipEventDragOver = 0x8000,
    clipEventDragOut = 0x10000,
    clipEventKeyPress = 0x20000,
};

constexpr int kClipEventCount = 18;

// How often each event has been queued for a timeline since its last enter-frame event.
struct EventInfo {
    int counts[kClipEventCount] = {};

    void Clear();
    // The per-frame limit of the event with the index.
    static int maxQ(int index);
};

// A timeline's clip-event handlers: the clip-actions block of the PlaceObject2 that placed it.
class BehaviorList {
public:
    explicit BehaviorList(ScriptThread* owner) : m_owner(owner) {}

    // Installs the block of blockLength bytes; the records are read only inside it.
    void AddStaticActions(const uint8_t* block, int blockLength, int version);
    uint32_t GetEventFlags(SParser& parser) const;
    // 1 when the pointer starts the actions of a load or unload handler.
    int IsLoadUnload(const uint8_t* action) const;
    // Queues the handlers of the event; 1 when the block handles the event type.
    int DoEvent(uint32_t type, int keyCode);
    bool HasActions() const { return m_block != nullptr; }

private:
    // Calls visit(flags, actions, key code) for each event record; stops when visit answers false.
    template <typename Visit> void ForEachRecord(Visit visit) const;

    ScriptThread* m_owner;
    const uint8_t* m_block = nullptr;
    int m_blockLength = 0;
    int m_firstRecord = 0; // offset of the first event record in the block
    uint32_t m_allFlags = 0;
    int m_version = 0;
};
