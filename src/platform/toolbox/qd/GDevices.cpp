#include "platform/toolbox/qd/GDevices.h"

#include <algorithm>

namespace {

constexpr int16_t kDefaultMenuBarHeight = 22;

struct ScreenList {
    std::vector<plat::GDevice> screens;
    int16_t menuBarHeight;
};

ScreenList DefaultScreens() {
    return {{plat::MakeScreen(Rect{0, 0, 1080, 1920}, Rect{kDefaultMenuBarHeight, 0, 1080, 1920})},
            kDefaultMenuBarHeight};
}

ScreenList& Screens() {
    static ScreenList list = DefaultScreens();
    return list;
}

} // namespace

GDHandle GetMainDevice() {
    return Screens().screens.empty() ? nullptr : &Screens().screens.front();
}

GDHandle GetNextDevice(GDHandle device) {
    std::vector<plat::GDevice>& screens = Screens().screens;
    if (device == nullptr || screens.empty() || device < screens.data() ||
        device >= screens.data() + screens.size())
        return nullptr;
    return device + 1 == screens.data() + screens.size() ? nullptr : device + 1;
}

bool TestDeviceAttribute(GDHandle device, int16_t attribute) {
    if (device == nullptr)
        return false;
    if (attribute == screenDevice)
        return true;
    if (attribute == screenActive)
        return device->active;
    return false;
}

int16_t GetMBarHeight() {
    return Screens().menuBarHeight;
}

int32_t GetAvailableWindowPositioningBounds(GDHandle device, Rect* bounds) {
    if (device == nullptr || bounds == nullptr || device->availableRect.bottom <= device->availableRect.top ||
        device->availableRect.right <= device->availableRect.left)
        return -50;
    *bounds = device->availableRect;
    return 0;
}

bool GetScreenPortBounds(Rect* bounds) {
    const std::vector<plat::GDevice>& screens = Screens().screens;
    if (screens.empty())
        return false;
    Rect all = screens.front().gdRect;
    for (const plat::GDevice& screen : screens) {
        all.top = std::min(all.top, screen.gdRect.top);
        all.left = std::min(all.left, screen.gdRect.left);
        all.bottom = std::max(all.bottom, screen.gdRect.bottom);
        all.right = std::max(all.right, screen.gdRect.right);
    }
    *bounds = all;
    return true;
}

namespace plat {

GDevice MakeScreen(const Rect& bounds, const Rect& available, bool active) {
    return GDevice{32, 0, bounds, available, active};
}

void SetVirtualScreens(const std::vector<plat::GDevice>& screens, int16_t menuBarHeight) {
    Screens() = {screens, menuBarHeight};
}

void ResetVirtualScreens() {
    Screens() = DefaultScreens();
}

} // namespace plat
