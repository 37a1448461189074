#include "platform/toolbox/windows/WindowGroups.h"

#include <map>
#include <memory>
#include <set>

struct OpaqueWindowGroupRef {
    WindowGroupAttributes attributes = 0;
    uint32_t retainCount = 1;
    WindowGroupRef parent = nullptr;
};

namespace {

struct GroupTable {
    std::set<WindowGroupRef> live;
    std::map<WindowRef, WindowGroupRef> windows;
    std::map<WindowClass, std::unique_ptr<OpaqueWindowGroupRef>> classGroups;
};

GroupTable& Groups() {
    static GroupTable table;
    return table;
}

bool IsLiveGroup(WindowGroupRef group) {
    return group != nullptr && Groups().live.count(group) != 0;
}

} // namespace

OSStatus CreateWindowGroup(WindowGroupAttributes attributes, WindowGroupRef* group) {
    if (group == nullptr)
        return paramErr;
    *group = new OpaqueWindowGroupRef{attributes};
    Groups().live.insert(*group);
    return noErr;
}

OSStatus RetainWindowGroup(WindowGroupRef group) {
    if (!IsLiveGroup(group))
        return errInvalidWindowGroup;
    ++group->retainCount;
    return noErr;
}

OSStatus ReleaseWindowGroup(WindowGroupRef group) {
    if (!IsLiveGroup(group))
        return errInvalidWindowGroup;
    if (--group->retainCount > 0)
        return noErr;
    GroupTable& table = Groups();
    table.live.erase(group);
    std::erase_if(table.windows, [group](const auto& entry) { return entry.second == group; });
    for (WindowGroupRef other : table.live)
        if (other->parent == group)
            other->parent = nullptr;
    delete group;
    return noErr;
}

uint32_t GetWindowGroupRetainCount(WindowGroupRef group) {
    return IsLiveGroup(group) ? group->retainCount : 0;
}

OSStatus SetWindowGroupParent(WindowGroupRef group, WindowGroupRef parent) {
    if (!IsLiveGroup(group) || (parent != nullptr && !IsLiveGroup(parent)) || parent == group)
        return errInvalidWindowGroup;
    group->parent = parent;
    return noErr;
}

WindowGroupRef GetWindowGroupParent(WindowGroupRef group) {
    return IsLiveGroup(group) ? group->parent : nullptr;
}

OSStatus ChangeWindowGroupAttributes(WindowGroupRef group, WindowGroupAttributes set,
                                     WindowGroupAttributes clear) {
    if (!IsLiveGroup(group))
        return errInvalidWindowGroup;
    group->attributes = (group->attributes & ~clear) | set;
    return noErr;
}

WindowGroupAttributes GetWindowGroupAttributes(WindowGroupRef group) {
    return IsLiveGroup(group) ? group->attributes : 0;
}

WindowGroupRef GetWindowGroupOfClass(WindowClass windowClass) {
    GroupTable& table = Groups();
    auto& slot = table.classGroups[windowClass];
    if (slot == nullptr) {
        slot = std::make_unique<OpaqueWindowGroupRef>();
        table.live.insert(slot.get());
    }
    return slot.get();
}

OSStatus SetWindowGroup(WindowRef window, WindowGroupRef group) {
    if (window == nullptr || GetWindowPort(window) == nullptr)
        return paramErr;
    if (group == nullptr) {
        Groups().windows.erase(window);
        return noErr;
    }
    if (!IsLiveGroup(group))
        return errInvalidWindowGroup;
    Groups().windows[window] = group;
    return noErr;
}

WindowGroupRef GetWindowGroup(WindowRef window) {
    const auto& windows = Groups().windows;
    const auto found = windows.find(window);
    return found == windows.end() ? GetWindowGroupOfClass(GetWindowClass(window)) : found->second;
}

void RemoveWindowFromGroups(WindowRef window) {
    Groups().windows.erase(window);
}
