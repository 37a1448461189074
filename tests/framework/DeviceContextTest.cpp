#include "framework/drawing/CBitmap.h"
#include "framework/drawing/CBrush.h"
#include "framework/drawing/CDC.h"
#include "framework/drawing/CFont.h"
#include "framework/drawing/CPalette.h"
#include "framework/drawing/CPen.h"
#include "framework/drawing/StOptionalColorPortState.h"
#include "framework/drawing/SwitchPort.h"
#include "framework/drawing/SysColor.h"
#include "framework/drawing/TextToCache.h"
#include "framework/objects/CUnicodeCache.h"
#include "framework/windows/CWnd.h"
#include "platform/powerplant/LView.h"
#include "platform/toolbox/print/Printing.h"
#include "platform/toolbox/text/FontFamilies.h"
#include "platform/toolbox/theme/Theme.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct PortDeleter {
    void operator()(CGrafPort* port) const { DisposePort(port); }
};
using PortPtr = std::unique_ptr<CGrafPort, PortDeleter>;

PortPtr MakePort(int width, int height) {
    return PortPtr(NewPort(width, height));
}

TEST(DeviceContextTest, AFreshContextIsUnboundWithSystemColours) {
    CDC dc;
    EXPECT_EQ(dc.GetSafeHdc(), nullptr);
    EXPECT_EQ(dc.m_bkMode, 1);
    EXPECT_EQ(dc.m_mapMode, 1);
    EXPECT_EQ(dc.m_textAlign, 0u);
    EXPECT_EQ(dc.GetTextColor(), GetSysColor(8));
    EXPECT_EQ(dc.m_bkColor, GetSysColor(5));
    EXPECT_NE(dc.m_bitmap, nullptr);
    EXPECT_NE(dc.m_palette, nullptr);
    EXPECT_EQ(dc.m_pen, nullptr);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 96);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 96);
    EXPECT_EQ(dc.GetDeviceCaps(BITSPIXEL), -1);
}

TEST(DeviceContextTest, CapabilitiesComeFromThePort) {
    PortPtr port = MakePort(120, 45);
    CDC dc;
    dc.Init(port.get());
    EXPECT_EQ(dc.GetSafeHdc(), &dc);
    struct Case {
        int index;
        int value;
    };
    const Case cases[] = {{HORZRES, 120}, {VERTRES, 45},    {BITSPIXEL, 32}, {PLANES, 3},
                          {NUMCOLORS, 0}, {LOGPIXELSY, 96}, {7, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(dc.GetDeviceCaps(c.index), c.value) << c.index;
    }
    dc.Init(static_cast<CGrafPtr>(nullptr));
    EXPECT_EQ(dc.GetSafeHdc(), nullptr);
}

TEST(DeviceContextTest, APrintContextMeasuresItsPage) {
    PortPtr port = MakePort(120, 45);
    PMPrintSession session = nullptr;
    PMPageFormat format = nullptr;
    ASSERT_EQ(PMCreateSession(&session), 0);
    ASSERT_EQ(PMCreatePageFormat(&format), 0);
    ASSERT_EQ(PMSessionDefaultPageFormat(session, format), 0);
    PMRect page;
    ASSERT_EQ(PMGetAdjustedPageRect(format, &page), 0);

    CDC dc;
    dc.Init(port.get());
    dc.m_isPrintDC = 1;
    dc.m_printSession = session;
    dc.m_pageFormat = format;
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), int(page.right - page.left));
    EXPECT_EQ(dc.GetDeviceCaps(VERTRES), int(page.bottom - page.top));
    EXPECT_NE(dc.GetDeviceCaps(HORZRES), 120);
    EXPECT_EQ(dc.GetDeviceCaps(BITSPIXEL), 32); // the pixels are still the port's

    CDC attached;
    attached.Attach(&dc);
    EXPECT_EQ(attached.GetDeviceCaps(VERTRES), int(page.bottom - page.top));
    attached.Detach();

    // A screen context ignores a page it was handed.
    dc.m_isPrintDC = 0;
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 120);
    EXPECT_TRUE(dc.m_clipRgn.IsEmpty());
    PMRelease(format);
    PMRelease(session);
}

TEST(DeviceContextTest, MeasuredTextSizesAreCachedPerFontAndText) {
    PortPtr port = MakePort(200, 40);
    port->txSize = 13;
    CDC dc;
    dc.Init(port.get());
    auto* w = reinterpret_cast<const WCHAR*>(u"cached measure");
    Point size;
    int16_t ascent;
    int16_t descent;
    // The cache lives for the process: start from an empty one, so that an earlier run of this test
    // or a neighbour that measured the same text cannot have filled it.
    TextSizeCache().RemoveAll();
    const int before = TextSizeCache().GetCount();
    const int32_t first = dc.MeasureUnicodeText(w, 0, 14, &size, &ascent, &descent, FALSE);
    EXPECT_EQ(TextSizeCache().GetCount(), before + 1);

    // The stored answer comes back whole.
    Point again;
    int16_t ascentAgain;
    int16_t descentAgain;
    EXPECT_EQ(dc.MeasureUnicodeText(w, 0, 14, &again, &ascentAgain, &descentAgain, FALSE), first);
    EXPECT_EQ(again.h, size.h);
    EXPECT_EQ(again.v, size.v);
    EXPECT_EQ(ascentAgain, ascent);
    EXPECT_EQ(descentAgain, descent);
    EXPECT_EQ(TextSizeCache().GetCount(), before + 1);

    TextToCache key;
    key.height = dc.m_font->m_height;
    key.family = dc.m_font->m_family;
    key.style = uint8_t(dc.m_font->m_style);
    key.text = CString(w, 14);
    CachedTextSize stored;
    ASSERT_TRUE(TextSizeCache().Lookup(key, stored));
    EXPECT_EQ(stored.result, first);

    // Another run of the text is another key; printing measures without the cache.
    dc.MeasureUnicodeText(w, 7, 7, &size, &ascent, &descent, FALSE);
    EXPECT_EQ(TextSizeCache().GetCount(), before + 2);
    dc.m_isPrintDC = 1;
    dc.MeasureUnicodeText(w, 1, 5, &size, &ascent, &descent, FALSE);
    EXPECT_EQ(TextSizeCache().GetCount(), before + 2);
    TextSizeCache().RemoveAll();
}

TEST(DeviceContextTest, InitTakesTheFontFromThePortsTextSettings) {
    PortPtr port = MakePort(10, 10);
    FMFontFamily mono = FMGetFontFamilyFromName(u"DejaVu Sans Mono");
    ASSERT_NE(mono, kInvalidFontFamily);
    port->txFont = mono;
    port->txSize = 14;
    port->txFace = 1 | 2;
    CDC dc;
    dc.Init(port.get());
    ASSERT_NE(dc.m_font, nullptr);
    EXPECT_EQ(dc.m_font->m_height, 14);
    EXPECT_EQ(dc.m_font->m_family, mono);
    EXPECT_EQ(dc.m_font->m_style, 3);
    EXPECT_EQ(dc.m_font->m_nRefCount, 1);
    EXPECT_EQ(dc.m_pen->m_color, 0u);
    EXPECT_EQ(dc.m_brush->m_color, 0xFFFFFFu);
    EXPECT_EQ(dc.m_pen->m_nRefCount, 1);
}

TEST(DeviceContextTest, InitKeepsObjectsItAloneHoldsAndDropsSharedOnes) {
    PortPtr first = MakePort(10, 10);
    PortPtr second = MakePort(10, 10);
    CDC dc;
    dc.Init(first.get());
    CPen* pen = dc.m_pen;
    CBrush* brush = dc.m_brush;
    CFont* font = dc.m_font;

    dc.Init(first.get()); // same port, bound: nothing changes
    EXPECT_EQ(dc.m_pen, pen);
    EXPECT_EQ(pen->m_nRefCount, 1);

    brush->AddRef(); // someone else holds the brush now
    dc.Init(second.get());
    EXPECT_EQ(dc.m_pen, pen);
    EXPECT_EQ(dc.m_font, font);
    EXPECT_EQ(pen->m_nRefCount, 1);
    EXPECT_EQ(font->m_nRefCount, 1);
    EXPECT_NE(dc.m_brush, brush);
    EXPECT_EQ(brush->Release(), 0);
    delete brush;
}

TEST(DeviceContextTest, AttachSharesObjectsAndDetachGivesThemBack) {
    PortPtr port = MakePort(10, 10);
    auto owner = std::make_unique<CDC>();
    owner->Init(port.get());
    owner->SetTextColor(0x0000FF);
    {
        CDC user;
        EXPECT_FALSE(user.Attach(nullptr));
        ASSERT_TRUE(user.Attach(owner->GetSafeHdc()));
        EXPECT_EQ(user.GetSafeHdc(), &user);
        EXPECT_EQ(user.m_pen, owner->m_pen);
        EXPECT_EQ(owner->m_pen->m_nRefCount, 2);
        EXPECT_EQ(user.GetTextColor(), GetSysColor(8)); // colours are the attaching context's own
        EXPECT_EQ(user.GetDeviceCaps(HORZRES), 10);

        // Init on the port an attached context already holds changes nothing.
        CPen* pen = user.m_pen;
        user.Init(port.get());
        EXPECT_EQ(user.m_pen, pen);
        EXPECT_EQ(user.Detach(), &user);
        EXPECT_EQ(user.GetSafeHdc(), nullptr);
    }
    EXPECT_EQ(owner->m_pen->m_nRefCount, 1);
    EXPECT_EQ(owner->m_font->m_nRefCount, 1);
}

TEST(DeviceContextTest, TheScreenContextOutlivesItsCallersByOneRelease) {
    CDC* dc = GetWindowDC(nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_NE(dc->GetSafeHdc(), nullptr);
    dc->SetTextColor(0x123456); // marks this instance
    EXPECT_EQ(GetWindowDC(nullptr), dc);
    EXPECT_EQ(ReleaseDC(nullptr, dc), 1);
    EXPECT_EQ(ReleaseDC(nullptr, dc), 1);
    CDC* again = GetWindowDC(nullptr);
    EXPECT_EQ(again->GetTextColor(), 0x123456u); // still the cached one
    ReleaseDC(nullptr, again);
    ReleaseDC(nullptr, again); // the last use: deleted
    CDC* fresh = GetWindowDC(nullptr);
    EXPECT_EQ(fresh->GetTextColor(), GetSysColor(8));
    ReleaseDC(nullptr, fresh);
    ReleaseDC(nullptr, fresh);
}

TEST(DeviceContextTest, WindowContextsAttachToTheScreenWithoutAWindow) {
    CWindowDC dc(nullptr);
    EXPECT_EQ(dc.GetSafeHdc(), &dc);
    EXPECT_GT(dc.GetDeviceCaps(HORZRES), 0);
}

TEST(DeviceContextTest, MemoryContextsSelectStockObjects) {
    CDC dc;
    EXPECT_TRUE(dc.CreateCompatibleDC(nullptr));
    EXPECT_EQ(dc.GetSafeHdc(), &dc);
    ASSERT_NE(dc.m_pen, nullptr);
    EXPECT_EQ(dc.m_pen->m_bStock, 1);
    EXPECT_EQ(dc.m_brush->m_color, 0u);
    EXPECT_NE(dc.m_bitmap->m_gWorld, nullptr);
    EXPECT_EQ(dc.SelectStockObject(9), nullptr);
}

TEST(DeviceContextTest, SystemColoursFollowTheTable) {
    EXPECT_EQ(GetSysColor(2), 0u);
    EXPECT_EQ(GetSysColor(6), 0u);
    EXPECT_EQ(GetSysColor(10), 0u);
    EXPECT_EQ(GetSysColor(24), 0xB6F8FFu);
    EXPECT_EQ(GetSysColor(12), GetSysColor(5));
    EXPECT_EQ(GetSysColor(15), GetSysColor(22));
    EXPECT_EQ(GetSysColor(15), 0xDDDDDDu);
    EXPECT_EQ(GetSysColor(3), GetSysColor(17));
    EXPECT_EQ(GetSysColor(99), 0u);

    RGBColor saved;
    LMGetHiliteRGB(&saved);
    const RGBColor dark{128, 128, 128};
    LMSetHiliteRGB(&dark);
    EXPECT_EQ(GetSysColor(14), 0xFFFFFFu);
    const RGBColor barely{129, 0, 0};
    LMSetHiliteRGB(&barely);
    EXPECT_EQ(GetSysColor(14), 0u);
    LMSetHiliteRGB(&saved);
    EXPECT_EQ(GetSysColor(13), RGBColorToCOLORREF(saved));
}

TEST(DeviceContextTest, ColourConversionTakesTheHighBytes) {
    EXPECT_EQ(RGBColorToCOLORREF(RGBColor{0x12FF, 0x3400, 0x56AB}), 0x563412u);
    for (COLORREF c : {0x000000u, 0xFFFFFFu, 0x10E0A0u}) {
        RGBColor rgb{uint16_t(GetRValue(c) * 257), uint16_t(GetGValue(c) * 257),
                     uint16_t(GetBValue(c) * 257)};
        EXPECT_EQ(RGBColorToCOLORREF(rgb), c);
    }
}

TEST(DeviceContextTest, TextIsMeasuredAndDrawnWithTheSelectedFont) {
    PortPtr port = MakePort(200, 40);
    port->txSize = 16;
    CDC dc;
    dc.Init(port.get());
    const char16_t* text = u"Hello, world";
    auto* w = reinterpret_cast<const WCHAR*>(text);
    Point size;
    int16_t ascent;
    int16_t descent;
    int32_t width = dc.MeasureUnicodeText(w, 0, 12, &size, &ascent, &descent, FALSE);
    EXPECT_GT(width, 0);
    EXPECT_EQ(size.h, (width + 0x8000) >> 16);
    EXPECT_GE(size.v, ascent + descent);
    EXPECT_GT(ascent, 0);

    int32_t hello = dc.MeasureUnicodeText(w, 0, 5, &size, &ascent, &descent, FALSE);
    int32_t rest = dc.MeasureUnicodeText(w, 5, 7, &size, &ascent, &descent, FALSE);
    EXPECT_NEAR(hello + rest, width, 2 << 16);

    int32_t empty = dc.MeasureUnicodeText(w, 0, 0, &size, &ascent, &descent, FALSE);
    EXPECT_EQ(empty, 0);
    EXPECT_GT(size.v, 0); // an empty string still has the font's line height

    EXPECT_EQ(dc.RenderUnicodeText(10, 30, w, 12), 0);
    cairo_surface_flush(port->surface);
    const auto* data = cairo_image_surface_get_data(port->surface);
    int stride = cairo_image_surface_get_stride(port->surface);
    int inked = 0;
    int right = 0;
    for (int y = 0; y < 40; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < 200; ++x) {
            if ((row[x] & 0xFFFFFF) != 0xFFFFFF) {
                ++inked;
                right = std::max(right, x);
            }
        }
    }
    EXPECT_GT(inked, 20);
    EXPECT_LE(right, 10 + (width >> 16) + 1);
}

TEST(DeviceContextTest, TheLayoutCacheRecyclesTheLeastRecentlyUsed) {
    CUnicodeCache cache;
    bool isNew = false;
    CUnicodeLayout* first = cache.GetLayoutInfo(0, 10, 0, 0, isNew);
    EXPECT_TRUE(isNew);
    first->UpdateLayout(0, 10, 0, 0, FALSE);
    CUnicodeLayout* second = cache.GetLayoutInfo(0, 11, 0, 0, isNew);
    second->UpdateLayout(0, 11, 0, 0, FALSE);
    for (int16_t size = 12; size < 12 + CUnicodeCache::kMaxLayouts - 2; ++size) {
        cache.GetLayoutInfo(0, size, 0, 0, isNew)->UpdateLayout(0, size, 0, 0, FALSE);
    }
    EXPECT_EQ(cache.GetCount(), CUnicodeCache::kMaxLayouts);
    EXPECT_EQ(cache.GetLayoutInfo(0, 10, 0, 0, isNew), first); // a hit moves it to the front
    EXPECT_FALSE(isNew);

    CUnicodeLayout* recycled = cache.GetLayoutInfo(1, 10, 0, 0, isNew);
    EXPECT_TRUE(isNew);
    EXPECT_EQ(recycled, second);
    EXPECT_EQ(cache.GetCount(), CUnicodeCache::kMaxLayouts);

    int error = -1;
    CUnicodeLayout* styled = cache.GetStyle(2, 9, 1, 0x00FF00, FALSE, error);
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(styled->Matches(2, 9, 1, 0x00FF00));
    EXPECT_NE(styled->GetScaledFont(), nullptr);
}

TEST(DeviceContextTest, OffsetOriginAddsTheViewportOriginAndTheViewsFrame) {
    PortPtr port = MakePort(100, 100);
    LView view;
    view.SetMacPort(port.get());
    view.MoveBy(20, 30, false);
    view.SetImageLocation(SPoint32{15, 25}); // scrolled by (5, 5)
    CDC dc;
    dc.Init(&view);
    EXPECT_EQ(dc.m_imageOffsetH, -5);
    EXPECT_EQ(dc.m_imageOffsetV, -5);
    dc.SetViewportOrg(2, 3);
    int x = 1;
    int y = 1;
    dc.OffsetOrigin(x, y);
    EXPECT_EQ(x, 1 + 2 + 20);
    EXPECT_EQ(y, 1 + 3 + 30);
    CRect r(0, 0, 10, 10);
    dc.OffsetOrigin(r);
    EXPECT_EQ(r.left, 22);
    EXPECT_EQ(r.bottom, 43);

    Rect mac;
    CRect(70000, -1, 5, 6).ToMacRect(&mac);
    EXPECT_EQ(mac.top, -1);
    EXPECT_EQ(mac.left, int16_t(70000));
    EXPECT_EQ(mac.right, 5);
}

TEST(DeviceContextTest, PortGuardsRestoreWhatTheyChanged) {
    PortPtr outer = MakePort(4, 4);
    PortPtr inner = MakePort(4, 4);
    SetGWorld(outer.get(), nullptr);
    CDC dc;
    dc.Init(inner.get());
    {
        SwitchPort switched(&dc);
        CGrafPtr current;
        GetGWorld(&current, nullptr);
        EXPECT_EQ(current, inner.get());
        const RGBColor red{0xFFFF, 0, 0};
        RGBForeColor(&red);
        {
            SetupCopyBits copying;
            EXPECT_EQ(inner->rgbFgColor.red, 0);
            EXPECT_EQ(inner->rgbBkColor.blue, 0xFFFF);
        }
        EXPECT_EQ(inner->rgbFgColor.red, 0xFFFF);
    }
    CGrafPtr current;
    GetGWorld(&current, nullptr);
    EXPECT_EQ(current, outer.get());

    inner->txSize = 18;
    {
        StOptionalColorPortState saved(inner.get());
        StOptionalColorPortState::Normalize();
        EXPECT_EQ(inner->txSize, 0);
        EXPECT_EQ(inner->rgbFgColor.red, 0);
    }
    EXPECT_EQ(inner->txSize, 18);
    EXPECT_EQ(inner->rgbFgColor.red, 0xFFFF);
    {
        StOptionalColorPortState kept(inner.get());
        TextSize(9);
        kept.DontRestoreState();
    }
    EXPECT_EQ(inner->txSize, 9);
    SetGWorld(nullptr, nullptr);
}

} // namespace
