#pragma once

// Loading test movies into a player the way hosts do, and reading rendered pixels back.

#include "player/core/SPlayer.h"
#include "raster/CBitBuffer.h"
#include "scenes/MovieBuilder.h"

#include <cstring>

namespace movie {

// Pushes the file in pieces, then an empty piece and the end of data; true when the host would accept it.
inline bool Load(SPlayer& player, const Bytes& file, size_t piece = 1024) {
    player.started = true;
    player.noSound = true;
    for (size_t at = 0; at < file.size(); at += piece)
        player.PushData(file.data() + at, static_cast<int>(std::min(piece, file.size() - at)));
    player.PushData(nullptr, 0);
    player.SetDataComplete(1);
    return player.IsComplete();
}

// A 32-bit bitmap the player renders frames into.
class Canvas {
public:
    Canvas(SPlayer& player, int width, int height) : m_player(player) {
        m_bits.CreateBits(32, nullptr, width, height);
        player.display.SetBits(&m_bits);
    }
    ~Canvas() { m_player.display.SetBits(&m_player.bits); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Positions the main timeline and repaints what changed; the dirty rectangle in pixels.
    SRECT Render(int frame, int quality, int scaleMode = 0) {
        m_player.DrawFrame(frame, 1);
        SRECT view{0, m_bits.width, 0, m_bits.height};
        m_player.display.SetCamera(&m_player.frameRect, &view, static_cast<DisplayList::Quality>(quality),
                                   scaleMode);
        SRECT dirty;
        m_player.display.CalcBitsDirty(&dirty);
        m_player.display.Update();
        return dirty;
    }

    uint32_t Pixel(int x, int y) {
        m_bits.LockBits();
        uint32_t v;
        std::memcpy(&v, m_bits.baseAddr + y * m_bits.rowBytes + 4 * (x + m_bits.pixelOffset), 4);
        m_bits.UnlockBits();
        return v;
    }
    CBitBuffer& Bits() { return m_bits; }

private:
    SPlayer& m_player;
    CBitBuffer m_bits;
};

} // namespace movie
