#include "player/bitmaps/BitsPtrRegistry.h"

#include <map>
#include <mutex>

namespace {

struct Registry {
    std::mutex lock;
    std::map<uint32_t, SBitmapCore*> bitmaps;
    uint32_t nextKey = 1;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

} // namespace

uint32_t RegisterBitsPtr(SBitmapCore* bitmap) {
    if (!bitmap)
        return 0;
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    while (r.nextKey == 0 || r.bitmaps.count(r.nextKey))
        r.nextKey++;
    const uint32_t key = r.nextKey++;
    r.bitmaps[key] = bitmap;
    return key;
}

void UnregisterBitsPtr(uint32_t key) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    r.bitmaps.erase(key);
}

SBitmapCore* FindBitsPtr(uint32_t key) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    const auto it = r.bitmaps.find(key);
    return it == r.bitmaps.end() ? nullptr : it->second;
}
