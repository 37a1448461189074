#include "utility/strings/HtmlTextRenderer.h"
#include "utility/strings/MacHtmlTextRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Records the runs as "text|b i color underline" with empty runs left out.
class RecordingRenderer : public HtmlTextRenderer {
public:
    std::vector<std::string> runs;

protected:
    void DrawStyledText(const CString& text, const TextStyle& style) override {
        if (text.GetLength() == 0)
            return;
        std::string run;
        for (int i = 0; i < text.GetLength(); ++i)
            run += static_cast<char>(text[i]);
        char styleText[64];
        std::snprintf(styleText, sizeof styleText, "|%d%d %s%06x %d:%06x", style.bold, style.italic,
                      style.hasColor ? "c" : "-", static_cast<unsigned>(style.color), style.underline,
                      static_cast<unsigned>(style.underlineColor));
        runs.push_back(run + styleText);
    }
};

std::vector<std::string> Runs(const char* html) {
    RecordingRenderer renderer;
    renderer.Render(CString(html));
    return renderer.runs;
}

TEST(HtmlTextRenderer, ParsesRunsEntitiesAndTheStyleStack) {
    using R = std::vector<std::string>;
    EXPECT_EQ(Runs("&lt;word&GT;"),
              (R{"<|00 -000000 0:000000", "word|00 -000000 0:000000", ">|00 -000000 0:000000"}));
    EXPECT_EQ(Runs("<font color=\"#FF8000\">hot</font>cold"),
              (R{"hot|00 c0080ff 0:000000", "cold|00 -000000 0:000000"}));
    EXPECT_EQ(Runs("<u type=squiggle color=00ff00>typo</u>"), (R{"typo|00 -000000 2:00ff00"}));
    EXPECT_EQ(Runs("a&nbsp;b"),
              (R{"a|00 -000000 0:000000", "&|00 -000000 0:000000", "nbsp;b|00 -000000 0:000000"}));
    EXPECT_EQ(Runs("1 < 2 & 3"),
              (R{"1 |00 -000000 0:000000", "<|00 -000000 0:000000", " 2 |00 -000000 0:000000",
                 "&|00 -000000 0:000000", " 3|00 -000000 0:000000"}));
    // Closing tags count, whatever their names; extra ones leave the plain style.
    EXPECT_EQ(Runs("<b>x</i>y</b></b>z<I><x-tag>w</x-tag>v"),
              (R{"x|10 -000000 0:000000", "y|00 -000000 0:000000", "z|00 -000000 0:000000",
                 "w|01 -000000 0:000000", "v|01 -000000 0:000000"}));
}

TEST(HtmlTextRenderer, HexValuesAndAttributes) {
    EXPECT_EQ(HtmlTextRenderer::ParseHexValue(CString("#102030")), 0x302010u);
    EXPECT_EQ(HtmlTextRenderer::ParseHexValue(CString("ff")), 0x0000ffu);
    EXPECT_EQ(HtmlTextRenderer::ParseHexValue(CString("zz")), 0u);

    const CString tag(" color=\"#123456\"  type=squiggle novalue");
    int position = 0;
    CString name;
    CString value;
    ASSERT_TRUE(HtmlTextRenderer::GetNextAttr(tag, position, name, value));
    EXPECT_EQ(name.CompareNoCase(reinterpret_cast<const unsigned short*>(u"color")), 0);
    EXPECT_EQ(value.CompareNoCase(reinterpret_cast<const unsigned short*>(u"#123456")), 0);
    ASSERT_TRUE(HtmlTextRenderer::GetNextAttr(tag, position, name, value));
    EXPECT_EQ(value.CompareNoCase(reinterpret_cast<const unsigned short*>(u"squiggle")), 0);
    EXPECT_FALSE(HtmlTextRenderer::GetNextAttr(tag, position, name, value));
}

struct PortDeleter {
    void operator()(CGrafPort* port) const { DisposePort(port); }
};

uint32_t Pixel(CGrafPtr port, int x, int y) {
    cairo_surface_flush(port->surface);
    const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(port->surface) +
                                                        y * cairo_image_surface_get_stride(port->surface));
    return row[x] & 0xFFFFFF;
}

TEST(HtmlTextRenderer, MacRendererLaysRunsOutWithBackgroundsAndSquiggles) {
    std::unique_ptr<CGrafPort, PortDeleter> port(NewPort(300, 30));
    CGrafPtr saved = nullptr;
    GetPort(&saved);
    SetPort(port.get());
    MacHtmlTextRenderer renderer(kThemeCurrentPortFont, kThemeStateActive, Rect{2, 2, 20, 300}, teFlushLeft,
                                 32, true);
    renderer.Render(
        std::u16string_view(u"<font bgcolor=0000ff>ab</font><u type=squiggle color=ff0000>cd</u>"));
    const int end = renderer.GetRect().left;
    EXPECT_GT(end, 2);
    EXPECT_EQ(Pixel(port.get(), 2, 2), 0x0000ffu); // blue background (pixels are 0xRRGGBB)
    // The squiggle alternates rows every two pixels under the second run.
    int onBottom = 0;
    int below = 0;
    for (int x = 2; x < end; ++x) {
        onBottom += Pixel(port.get(), x, 20) == 0xff0000u;
        below += Pixel(port.get(), x, 21) == 0xff0000u;
    }
    EXPECT_GT(onBottom, 1);
    EXPECT_GT(below, 1);
    EXPECT_EQ(Pixel(port.get(), end + 1, 2), 0xffffffu); // nothing past the last run
    SetPort(saved);
}

} // namespace
