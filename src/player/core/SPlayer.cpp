#include "player/core/SPlayer.h"

#include "platform/toolbox/core/DateTime.h"

#include <new>

SPlayer::SPlayer() {
    ScriptThread::display = &display;
    display.AddThread(this);
    splayer = this;
    display.SetBits(&bits);
    gcTime = GetTime();
}

SPlayer::~SPlayer() {
    while (URLRequest* request = urlRequestHead) {
        urlRequestHead = request->next;
        delete request;
    }
    FreeLayers();
    display.RemoveThread(this);
    ScriptThread::display = nullptr;
}

void SPlayer::FreeLayers() {
    while (nextLayer) {
        ScriptPlayer* level = nextLayer;
        nextLayer = level->nextLayer;
        delete level;
    }
    ScriptPlayer::ClearScript();
}

void SPlayer::ClearScript() {
    FreeLayers();
    started = false;
}

ScriptPlayer* SPlayer::OpenLayer(int layer, int keep) {
    if (layer == 0 && Buffer() && !keep)
        ClearScript();
    for (ScriptPlayer* level = this; level; level = level->nextLayer) {
        if (level->depth != layer)
            continue;
        if ((level->Buffer() || layer != 0) && !keep)
            level->ClearScript();
        return level;
    }
    ScriptPlayer* level = new (std::nothrow) ScriptPlayer;
    if (!level)
        return nullptr;
    level->nextLayer = nextLayer;
    nextLayer = level;
    display.AddThread(level);
    level->splayer = this;
    level->depth = static_cast<uint16_t>(layer);
    return level;
}

void SPlayer::ClearLayer(int layer) {
    if (layer == 0) {
        ClearScript();
        return;
    }
    for (ScriptPlayer** link = &nextLayer; *link; link = &(*link)->nextLayer) {
        if ((*link)->depth == layer) {
            ScriptPlayer* level = *link;
            *link = level->nextLayer;
            delete level;
            return;
        }
    }
}

void SPlayer::SetQualityStr(const char* name) {
    struct Entry {
        const char* name;
        uint8_t flags; // bits 0-1 quality, bit 3 automatic, bit 4 best
    };
    static constexpr Entry kTable[] = {{"LOW", 0},        {"MEDIUM", 1},    {"HIGH", 2}, {"AUTOLOW", 8},
                                       {"AUTOMEDIUM", 9}, {"AUTOHIGH", 10}, {"BEST", 18}};
    for (const Entry& e : kTable) {
        if (StrEqualNoCaseA(name, e.name)) {
            quality = e.flags & 3;
            autoQuality = (e.flags & 8) != 0;
            bestQuality = (e.flags & 16) != 0;
            return;
        }
    }
}

int SPlayer::LayerNum(const char* name, int lenient) {
    const char* rest = StripPrefixA(name, "_orvex");
    if (!rest)
        rest = StripPrefixA(name, "_level");
    if (!rest)
        return -1;
    if (!lenient) {
        const char* p = rest;
        if (*p == '-')
            p++;
        int dots = 0;
        for (; *p; p++) {
            if (*p >= '0' && *p <= '9')
                continue;
            if (*p == '.' && ++dots == 1)
                continue;
            if (*p == '/' && p[1] == 0)
                continue;
            return -1;
        }
    }
    return ToIntA(rest);
}

uint32_t SPlayer::GetTime() {
    return TickCount() * 16u;
}

void SPlayer::GC() {
    uint32_t now = GetTime();
    if (now - gcTime <= 60000 && scriptObjects.ItemCount() <= gcThreshold)
        return;
    scriptObjects.Mark();
    scriptObjects.Sweep();
    gcTime = now;
    gcThreshold = scriptObjects.ItemCount() * 5 / 4;
}

void SPlayer::AddURLRequest(URLRequest& request) {
    auto* queued = new (std::nothrow) URLRequest;
    if (queued == nullptr)
        return;
    queued->TakeFrom(request);
    (urlRequestTail != nullptr ? urlRequestTail->next : urlRequestHead) = queued;
    urlRequestTail = queued;
}
