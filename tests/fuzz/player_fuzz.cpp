// Pushes arbitrary bytes to the embedded player as a movie, in pieces whose size the input
// chooses, then draws every frame, advances the sprites and hit-tests a grid of points: the player must
// answer with a status, never crash, hang or touch memory outside its buffers.
#include "player/core/SPlayer.h"
#include "player/display/DisplayList.h"
#include "raster/CBitBuffer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const size_t piece = 1 + data[0] % 97;
    const int quality = data[1] % 3;
    std::vector<uint8_t> file(data + 2, data + size);
    // A declared length far beyond the input only makes the harness allocate; keep it near the input.
    if (file.size() >= 8) {
        const uint32_t declared = file[4] | file[5] << 8 | file[6] << 16 | uint32_t{file[7]} << 24;
        const uint32_t cap = static_cast<uint32_t>(file.size()) * 8 + 64;
        if (declared > cap) {
            for (int i = 0; i < 4; i++)
                file[4 + i] = static_cast<uint8_t>(cap >> (8 * i));
        }
    }

    SPlayer player;
    CBitBuffer bits;
    if (!bits.CreateBits(32, nullptr, 64, 48))
        return 0;
    player.display.SetBits(&bits);
    player.started = true;
    player.noSound = true;
    for (size_t at = 0; at < file.size(); at += piece)
        player.PushData(file.data() + at, static_cast<int>(std::min(piece, file.size() - at)));
    player.PushData(nullptr, 0);
    player.SetDataComplete(1);
    if (!player.headerRead)
        return 0;

    const SRECT view{0, 64, 0, 48};
    const int frames = std::min(player.numFrames, 8);
    for (int frame = 0; frame <= frames; frame++) {
        player.DrawFrame(frame, 1);
        // Sprite timelines advance as a host's frame clock would move them.
        for (ScriptThread* t = player.display.threads; t; t = t->next) {
            if (t != &player)
                t->DoFrame(1, 0);
        }
        player.display.SetCamera(&player.frameRect, &view, static_cast<DisplayList::Quality>(quality), 0);
        player.display.Update();
        for (int y = 0; y < 48; y += 6) {
            for (int x = 0; x < 64; x += 8) {
                const SPOINT pt{x, y};
                player.display.HitTest(&pt);
            }
        }
    }
    player.DrawFrame(0, 1);
    player.DrawFrame(-1, 1);
    player.display.SetBits(&player.bits);
    return 0;
}
