#include "framework/drawing/CDC.h"
#include "framework/drawing/CRect.h"
#include "platform/powerplant/LView.h"
#include "raster/CBitBuffer.h"

#include <gtest/gtest.h>

#include <memory>

// A bit buffer shown through a device context lands at the context's origin in its port.
namespace {

struct PortDeleter {
    void operator()(CGrafPort* port) const { DisposePort(port); }
};
using PortPtr = std::unique_ptr<CGrafPort, PortDeleter>;

uint32_t PixelAt(CGrafPtr port, int x, int y) {
    cairo_surface_flush(port->surface);
    const uint8_t* data = cairo_image_surface_get_data(port->surface);
    int stride = cairo_image_surface_get_stride(port->surface);
    return reinterpret_cast<const uint32_t*>(data + y * stride)[x];
}

TEST(BitBufferScreenTest, BuffersCopyOntoTheContextAtItsOrigin) {
    PortPtr port(NewPort(40, 40));
    LView view;
    view.SetMacPort(port.get());
    view.MoveBy(10, 10, false);
    CDC dc;
    dc.Init(&view);

    CBitBuffer buffer;
    ASSERT_TRUE(buffer.CreateRawBits(8, 8));
    ASSERT_TRUE(buffer.LockBits());
    for (int y = 0; y < 8; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(buffer.baseAddr + y * buffer.rowBytes);
        for (int x = 0; x < 8; ++x) {
            row[x] = x < 4 ? 0xFF0000FFu : 0xFF00FF00u; // blue left half, green right half
        }
    }
    buffer.UnlockBits();

    tagRECT where{2, 3, 6, 7}; // 4 × 4 pixels of the right half, from (4, 0)
    EXPECT_EQ(buffer.CopyToScreen(&dc, where, 4, 0, srcCopy), 0);
    EXPECT_EQ(PixelAt(port.get(), 12, 13) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(PixelAt(port.get(), 15, 16) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(PixelAt(port.get(), 16, 13) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(PixelAt(port.get(), 11, 13) & 0xFFFFFF, 0xFFFFFFu);

    // Far outside the port: clipped away without a fault.
    tagRECT outside{-500, -500, -400, -400};
    EXPECT_EQ(buffer.CopyToScreen(&dc, outside, 0, 0, srcCopy), 0);
}

TEST(BitBufferScreenTest, OneBitBuffersAreColouredOntoTheTarget) {
    PortPtr port(NewPort(16, 16));
    CDC dc;
    dc.Init(port.get());
    CBitBuffer buffer;
    ASSERT_TRUE(buffer.CreateBits(1, nullptr, 8, 8));
    ASSERT_TRUE(buffer.LockBits());
    for (int y = 0; y < 8; ++y) {
        buffer.baseAddr[y * buffer.rowBytes] = 0xF0; // left half set
    }
    buffer.UnlockBits();
    EXPECT_EQ(buffer.VisualOrOnTarget(&dc, CRect(0, 0, 8, 8), 0x0000FF), 0);
    EXPECT_EQ(PixelAt(port.get(), 1, 1) & 0xFFFFFF, 0xFF0000u); // red, as the port stores 0x00RRGGBB
    EXPECT_EQ(PixelAt(port.get(), 6, 1) & 0xFFFFFF, 0xFFFFFFu);
}

} // namespace
