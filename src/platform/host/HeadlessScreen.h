#pragma once

#include "platform/toolbox/qd/Port.h"
#include "platform/toolbox/qd/QDTypes.h"

#include <cstdint>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace plat {

// "The screen" of the headless host: a port over one ARGB32 image surface in global pixel
// coordinates, which offscreen buffers are copied onto and tests read back or save as PNG.
class HeadlessScreen {
public:
    // The main screen, 1024 x 768, made on first use.
    static HeadlessScreen& Main();

    HeadlessScreen(int width, int height);
    ~HeadlessScreen();
    HeadlessScreen(const HeadlessScreen&) = delete;
    HeadlessScreen& operator=(const HeadlessScreen&) = delete;

    CGrafPtr Port() const { return m_port; }
    cairo_surface_t* Surface() const { return m_port->surface; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // 0xAARRGGBB; 0 outside the screen.
    uint32_t PixelAt(int x, int y) const;
    void Fill(uint32_t argb);
    bool SaveAsPNG(const std::string& path) const;

    // The toolbox CopyBits onto the screen: srcRect of a locked pixel map onto dstRect.
    void CopyBits(const PixMap& src, const Rect& srcRect, const Rect& dstRect, int16_t mode);

private:
    CGrafPtr m_port;
    int m_width;
    int m_height;
};

} // namespace plat
