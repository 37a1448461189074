#include "platform/host/HeadlessScreen.h"

#include "platform/toolbox/qd/PortCopyBits.h"

#include <algorithm>
#include <cairo.h>
#include <cstring>

namespace plat {

HeadlessScreen& HeadlessScreen::Main() {
    static HeadlessScreen screen(1024, 768);
    return screen;
}

HeadlessScreen::HeadlessScreen(int width, int height)
    : m_port(NewPort(width, height)), m_width(width), m_height(height) {}

HeadlessScreen::~HeadlessScreen() {
    DisposePort(m_port);
}

uint32_t HeadlessScreen::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return 0;
    }
    cairo_surface_flush(Surface());
    const uint8_t* row = cairo_image_surface_get_data(Surface()) +
                         size_t(y) * size_t(cairo_image_surface_get_stride(Surface()));
    uint32_t w;
    std::memcpy(&w, row + 4 * size_t(x), 4);
    return w;
}

void HeadlessScreen::Fill(uint32_t argb) {
    cairo_surface_flush(Surface());
    uint8_t* data = cairo_image_surface_get_data(Surface());
    size_t stride = size_t(cairo_image_surface_get_stride(Surface()));
    for (int y = 0; y < m_height; y++) {
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        std::fill(row, row + m_width, argb);
    }
    cairo_surface_mark_dirty(Surface());
}

bool HeadlessScreen::SaveAsPNG(const std::string& path) const {
    return cairo_surface_write_to_png(Surface(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

void HeadlessScreen::CopyBits(const PixMap& src, const Rect& srcRect, const Rect& dstRect, int16_t mode) {
    CopyBitsToPort(src, srcRect, m_port, dstRect, mode);
}

} // namespace plat
