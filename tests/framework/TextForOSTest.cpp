#include "framework/drawing/CDC.h"
#include "framework/drawing/TextForOS.h"
#include "platform/powerplant/LATSUITextLayout.h"
#include "platform/toolbox/theme/ThemeText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

struct PortDeleter {
    void operator()(CGrafPort* port) const { DisposePort(port); }
};
using PortPtr = std::unique_ptr<CGrafPort, PortDeleter>;

// Makes a fresh port current for the test's lifetime.
class CurrentPort {
public:
    CurrentPort(int width, int height) : m_port(NewPort(width, height)) {
        GetPort(&m_saved);
        SetPort(m_port.get());
        TextSize(14);
    }
    ~CurrentPort() { SetPort(m_saved); }
    CGrafPtr get() const { return m_port.get(); }

    // The rows holding any non-white pixel.
    std::vector<int> InkedRows() const {
        cairo_surface_t* surface = m_port->surface;
        cairo_surface_flush(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        std::vector<int> rows;
        for (int y = 0; y < cairo_image_surface_get_height(surface); ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
            for (int x = 0; x < cairo_image_surface_get_width(surface); ++x)
                if ((row[x] & 0xFFFFFF) != 0xFFFFFF) {
                    rows.push_back(y);
                    break;
                }
        }
        return rows;
    }
    bool SamePixels(const CurrentPort& other) const {
        const size_t bytes = static_cast<size_t>(cairo_image_surface_get_stride(m_port->surface)) *
                             cairo_image_surface_get_height(m_port->surface);
        return std::memcmp(cairo_image_surface_get_data(m_port->surface),
                           cairo_image_surface_get_data(other.m_port->surface), bytes) == 0;
    }

private:
    PortPtr m_port;
    CGrafPtr m_saved = nullptr;
};

const WCHAR* W(const char16_t* s) {
    return reinterpret_cast<const WCHAR*>(s);
}

// The number of separate bands of inked rows.
int Bands(const std::vector<int>& rows) {
    int bands = 0;
    for (size_t i = 0; i < rows.size(); ++i)
        if (i == 0 || rows[i] != rows[i - 1] + 1)
            ++bands;
    return bands;
}

TEST(TextForOS, MeasuringWithoutAContextOrTextLeavesZeros) {
    Point size{7, 7};
    int16_t ascent = 7;
    int16_t descent = 7;
    TextExtentsForOS(nullptr, W(u"Hello"), 0, 5, &size, &ascent, &descent, false, 0, false);
    EXPECT_EQ(size.v, 0);
    EXPECT_EQ(size.h, 0);
    EXPECT_EQ(ascent, 0);
    EXPECT_EQ(descent, 0);
    size = Point{7, 50};
    TextExtentsForOS(nullptr, W(u"Hello"), 0, 0, &size, &ascent, &descent, true, 0, true);
    EXPECT_EQ(size.v, 0);
    EXPECT_EQ(size.h, 50); // the wrap width stays
}

TEST(TextForOS, ThemeMeasuringHonoursStartAndWraps) {
    CurrentPort port(200, 100);
    Point whole{0, 0};
    Point tail{0, 0};
    int16_t ascent = 0;
    int16_t descent = 0;
    TextExtentsForOS(nullptr, W(u"abcdefghij"), 5, 5, &tail, &ascent, &descent, true, 0, false);
    TextExtentsForOS(nullptr, W(u"fghij"), 0, 5, &whole, &ascent, &descent, true, 0, false);
    EXPECT_GT(whole.h, 0);
    EXPECT_EQ(tail.h, whole.h);
    EXPECT_EQ(ascent + descent, whole.v);
    EXPECT_GT(descent, 0);

    Point word{0, 0};
    TextExtentsForOS(nullptr, W(u"word "), 0, 5, &word, &ascent, &descent, true, 0, false);
    Point wrapped{0, static_cast<int16_t>(word.h + 2)};
    TextExtentsForOS(nullptr, W(u"word word word"), 0, 14, &wrapped, &ascent, &descent, true, 0, true);
    EXPECT_EQ(wrapped.v, 3 * whole.v);
    EXPECT_LE(wrapped.h, word.h + 2);
}

TEST(TextForOS, ThemeDrawingFromAStartMatchesDrawingTheTail) {
    CurrentPort a(120, 40);
    MoveTo(5, 30);
    DrawTextForOS(nullptr, W(u"abcdeWXYZ"), 5, 4, true, 0, 0, false);
    const std::vector<int> rows = a.InkedRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_LE(rows.back(), 30 + 3); // the baseline sits on the pen

    CurrentPort b(120, 40);
    MoveTo(5, 30);
    DrawTextForOS(nullptr, W(u"WXYZ"), 0, 4, true, 0, 0, false);
    EXPECT_TRUE(a.SamePixels(b));
}

TEST(TextForOS, LayoutWithTwoSoftBreaksDrawsThreeLines) {
    CurrentPort port(200, 120);
    Point word{0, 0};
    int16_t ascent = 0;
    int16_t descent = 0;
    TextExtentsForOS(nullptr, W(u"HHHH "), 0, 5, &word, &ascent, &descent, true, 0, false);
    const LATSUITextLayout layout(u"HHHH HHHH HHHH");
    const int width = word.h + 2;
    EXPECT_EQ(layout.GetSoftLineBreaks(width), (std::vector<size_t>{5, 10}));
    layout.DrawInBox(Rect{5, 5, 115, static_cast<int16_t>(5 + width)});
    EXPECT_EQ(Bands(port.InkedRows()), 3);
}

TEST(TextForOS, AntiAliasingNeedsAnApplicationAndTheSwitch) {
    CDC dc;
    EXPECT_FALSE(UseAntiAliasFonts(&dc)); // no application object in this test
    EXPECT_TRUE(gDOD2AZ_RenderAAFonts);
    EXPECT_EQ(Getdod2azStringTableName(), u"dod2az");
}

} // namespace
