#include "player/display/BehaviorList.h"

#include "player/core/SParser.h"
#include "player/core/ScriptThread.h"
#include "player/display/DisplayList.h"

#include <bit>
#include <climits>

void EventInfo::Clear() {
    for (int& c : counts)
        c = 0;
}

int EventInfo::maxQ(int index) {
    switch (1u << index) {
    case clipEventLoad:
    case clipEventEnterFrame:
    case clipEventUnload:
    case clipEventData:
    case clipEventInitialize:
        return 1;
    default:
        return INT_MAX;
    }
}

void BehaviorList::AddStaticActions(const uint8_t* block, int blockLength, int version) {
    if (!m_owner || !block || blockLength <= 0)
        return;
    SParser parser;
    parser.Attach(block, 0, blockLength);
    // The reserved word reads as an End tag; a non-zero word starts a tag sequence up to one.
    int code;
    while ((code = parser.GetTag(blockLength)) > 0)
        parser.pos = parser.tagEnd;
    if (code < 0)
        return;
    m_version = version;
    m_allFlags = GetEventFlags(parser);
    if (parser.exhausted)
        return;
    m_block = block;
    m_blockLength = blockLength;
    m_firstRecord = parser.pos;
}

uint32_t BehaviorList::GetEventFlags(SParser& parser) const {
    return m_version >= 6 ? parser.GetDWord() : parser.GetWord();
}

template <typename Visit> void BehaviorList::ForEachRecord(Visit visit) const {
    SParser parser;
    parser.Attach(m_block, m_firstRecord, m_blockLength);
    for (;;) {
        const uint32_t flags = GetEventFlags(parser);
        if (flags == 0 || parser.exhausted)
            return;
        const uint32_t length = parser.GetDWord();
        const int start = parser.pos;
        if (parser.exhausted || length > static_cast<uint32_t>(m_blockLength - start))
            return;
        int key = -1;
        int actions = start;
        if (flags & clipEventKeyPress) {
            key = parser.GetByte();
            actions++;
        }
        if (!visit(flags, m_block + actions, key))
            return;
        parser.pos = start + static_cast<int>(length);
    }
}

int BehaviorList::IsLoadUnload(const uint8_t* action) const {
    if (!m_block || !(m_allFlags & (clipEventLoad | clipEventUnload)))
        return 0;
    int found = 0;
    ForEachRecord([&](uint32_t flags, const uint8_t* actions, int) {
        if ((flags & (clipEventLoad | clipEventUnload)) && actions == action)
            found = 1;
        return !found;
    });
    return found;
}

int BehaviorList::DoEvent(uint32_t type, int keyCode) {
    if (!m_owner)
        return 0;
    if (type == clipEventEnterFrame)
        m_owner->eventInfo.Clear();
    if (!std::has_single_bit(type) || type > clipEventKeyPress)
        return 0;
    const int index = std::countr_zero(type);
    int& count = m_owner->eventInfo.counts[index];
    if (count >= EventInfo::maxQ(index))
        return 0;
    count++;
    if (!m_block || !(m_allFlags & type))
        return 0;
    DisplayList* display = m_owner->display;
    ForEachRecord([&](uint32_t flags, const uint8_t* actions, int key) {
        const bool keyMismatch = type == clipEventKeyPress && (flags & clipEventKeyPress) && key != keyCode;
        if ((flags & type) && !keyMismatch && display)
            display->actionList.PushAction(actions, m_owner);
        return true;
    });
    return 1;
}
