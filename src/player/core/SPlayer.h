#pragma once

#include "player/core/ScriptPlayer.h"
#include "player/display/DisplayList.h"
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

    // The level number of a target name such as "_level3", or -1.
    static int LayerNum(const char* name, int lenient);
};
