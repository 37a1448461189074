#pragma once

#include "player/core/ScriptPlayer.h"
#include "player/display/DisplayList.h"
#include "player/script/ScriptObject.h"
#include "player/script/URLRequest.h"
#include "raster/CBitBuffer.h"

// The whole embedded player: the movie of level 0, the display list that holds the scene, the
// off-screen bitmap and the chain of further levels. Hosts construct it by value, without a
// window, and drive it through the movie and display interfaces.
class SPlayer : public ScriptPlayer {
public:
    DisplayList display;
    CBitBuffer bits;
    int quality = 2; // 0 low, 1 medium, 2 high
    bool autoQuality = false;
    bool bestQuality = false;
    bool started = false;
    // Every free-standing script object, for the collector.
    ScriptObjectTable scriptObjects;
    // The operand of the strict-mode action; names then match with their case.
    uint8_t strictMode = 0;
    uint32_t gcTime = 0; // GetTime() of the last collection
    int gcThreshold = 0; // object count above which the next run collects
    // Loads and navigations in the order scripts asked for them.
    URLRequest* urlRequestHead = nullptr;
    URLRequest* urlRequestTail = nullptr;
    int soundBufferTime = 5; // [s] of frames loaded ahead before a stream starts

    SPlayer();
    ~SPlayer();

    // Empties every level, level 0's movie included.
    void ClearScript();
    void FreeLayers();
    // The level's movie, created when missing; cleared unless keep is set.
    ScriptPlayer* OpenLayer(int layer, int keep);
    void ClearLayer(int layer);
    void SetQualityStr(const char* name);

    // Queues the request, which hands over its strings and object; nothing is queued (and the
    // request keeps them) when memory runs out.
    void AddURLRequest(URLRequest& request);

    // Frees the script objects nothing reaches, once the clock interval has passed or the count
    // outgrew the threshold.
    void GC();
    // The player clock: 16 units per system tick.
    static uint32_t GetTime();

    // The level number of a target name such as "_level3", or -1.
    static int LayerNum(const char* name, int lenient);
};
