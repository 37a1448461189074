#include "PixelTarget.h"

#include "raster/BlendStack.h"
#include "raster/ColorTransform.h"
#include "raster/RColorMap.h"

#include <gtest/gtest.h>

#include <random>

namespace {

RGBI Blend(RGBI src, RGBI dst, int mode) {
    BlendRGB(&src, &dst, 1, mode, true);
    return dst;
}

RGBI Premultiplied(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return RGBI::FromChannels(r * a / 255, g * a / 255, b * a / 255, a);
}

TEST(BlendRGB, ModesOnKnownPixels) {
    const RGBI white = Opaque(255, 255, 255), black = Opaque(0, 0, 0), clear = RGBI::FromChannels(0, 0, 0, 0);
    const RGBI mid = Opaque(100, 150, 200), dark = Opaque(30, 40, 50);
    struct Case {
        const char* name;
        int mode;
        RGBI src, dst, expected;
    } cases[] = {
        {"normal opaque replaces", blendNormal, mid, dark, mid},
        {"normal clear keeps", blendNormal, clear, dark, dark},
        {"multiply by white keeps", blendMultiply, white, mid, mid},
        {"multiply by black", blendMultiply, black, mid, black},
        {"screen by black keeps", blendScreen, black, mid, mid},
        {"screen by white", blendScreen, white, mid, white},
        {"lighten", blendLighten, dark, mid, mid},
        {"darken", blendDarken, dark, mid, dark},
        {"difference of equals", blendDifference, mid, mid, black},
        {"difference", blendDifference, dark, mid, Opaque(70, 110, 150)},
        {"add saturates", blendAdd, mid, Opaque(200, 100, 100), Opaque(255, 250, 255)},
        {"subtract floors", blendSubtract, mid, dark, black},
        {"invert", blendInvert, white, mid, Opaque(155, 105, 55)},
        {"alpha of a clear source clears", blendAlpha, clear, mid, clear},
        // Blue and red lanes round with 1, green and alpha with 16.
        {"alpha of an opaque source", blendAlpha, black, white, RGBI::FromChannels(254, 255, 254, 255)},
        {"erase with an opaque source clears", blendErase, white, mid, clear},
        {"erase with a clear source", blendErase, clear, white, RGBI::FromChannels(254, 255, 254, 255)},
        {"overlay of grey keeps", blendOverlay, Opaque(128, 128, 128), Opaque(10, 128, 250),
         Opaque(10, 128, 250)},
        {"hard light by black", blendHardLight, black, mid, black},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(Blend(k.src, k.dst, k.mode), k.expected);
    }
}

TEST(BlendRGB, EveryModeStaysInRangeAndRepeatsASingleSource) {
    std::mt19937 rng(3);
    std::uniform_int_distribution<uint32_t> byte(0, 255);
    std::vector<RGBI> src(64), dst(64);
    for (size_t i = 0; i < src.size(); i++) {
        src[i] = Premultiplied(byte(rng), byte(rng), byte(rng), byte(rng));
        dst[i] = Premultiplied(byte(rng), byte(rng), byte(rng), byte(rng));
    }
    for (int mode = 0; mode <= 16; mode++) {
        SCOPED_TRACE(mode);
        std::vector<RGBI> out = dst;
        BlendRGB(src.data(), out.data(), 64, mode, false);
        for (const RGBI& p : out) {
            EXPECT_LE(p.red, 255);
            EXPECT_LE(p.green, 255);
            EXPECT_LE(p.blue, 255);
            EXPECT_LE(p.alpha, 255);
        }
        std::vector<RGBI> single = dst, repeated = dst;
        BlendRGB(&src[5], single.data(), 64, mode, true);
        const std::vector<RGBI> copies(64, src[5]);
        BlendRGB(copies.data(), repeated.data(), 64, mode, false);
        EXPECT_EQ(single, repeated);
    }
}

TEST(BlendRGB, ClearOverClearStaysClearInEveryMode) {
    const RGBI clear = RGBI::FromChannels(0, 0, 0, 0);
    for (int mode = 0; mode <= 16; mode++) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(Blend(clear, clear, mode).alpha, 0);
    }
}

TEST(BlendRGB, HardLightIsOverlayWithTheLayersSwapped) {
    std::mt19937 rng(5);
    std::uniform_int_distribution<uint32_t> byte(0, 255);
    for (int i = 0; i < 200; i++) {
        const RGBI a = Opaque(byte(rng), byte(rng), byte(rng)), b = Opaque(byte(rng), byte(rng), byte(rng));
        EXPECT_EQ(Blend(a, b, blendHardLight), Blend(b, a, blendOverlay));
    }
}

ColorTransform Transform(int16_t mul, int16_t add) {
    ColorTransform cx{};
    cx.alphaMul = cx.redMul = cx.greenMul = cx.blueMul = mul;
    cx.alphaAdd = cx.redAdd = cx.greenAdd = cx.blueAdd = add;
    cx.CalcFlags();
    return cx;
}

TEST(ColorTransform, ConcatMatchesApplyingInSequence) {
    ColorTransform identity{};
    identity.Clear();
    ColorTransform t = Transform(200, 10);
    ColorTransform copy = t;
    copy.Concat(identity);
    EXPECT_TRUE(Equal(copy, t));
    ColorTransform fromIdentity = identity;
    fromIdentity.Concat(t);
    EXPECT_FALSE(fromIdentity != t);

    ColorTransform half = Transform(128, 0), halfAgain = Transform(128, 0);
    half.Concat(halfAgain);
    EXPECT_EQ(half.alphaMul, 64);
    EXPECT_EQ(half.flags, ColorTransform::needMul);

    std::mt19937 rng(11);
    std::uniform_int_distribution<int> mul(0, 300), add(-40, 40), byte(0, 255);
    for (int i = 0; i < 300; i++) {
        ColorTransform first{}, second{};
        first.Clear();
        second.Clear();
        first.redMul = static_cast<int16_t>(mul(rng));
        first.redAdd = static_cast<int16_t>(add(rng));
        second.redMul = static_cast<int16_t>(mul(rng));
        second.redAdd = static_cast<int16_t>(add(rng));
        first.CalcFlags();
        second.CalcFlags();
        const SRGB c{static_cast<uint8_t>(byte(rng)), 0, 0, 255};
        const SRGB mid = first.Apply(c);
        // Clamping between the two steps is what a single transform cannot reproduce.
        const int unclamped = first.redAdd + ((c.red * first.redMul) >> 8);
        if (unclamped < 0 || unclamped > 255)
            continue;
        ColorTransform combined = second;
        combined.Concat(first);
        EXPECT_NEAR(combined.Apply(c).red, second.Apply(mid).red, 2) << i;
    }
}

TEST(ColorTransform, ApplyClampsAndAddOnlySkipsTheMultiply) {
    const ColorTransform brighten = Transform(256, 100);
    EXPECT_EQ(brighten.flags, ColorTransform::needAdd);
    RGBI px[2] = {RGBI::FromChannels(200, 10, 0, 255), RGBI::FromChannels(0, 0, 0, 0)};
    brighten.Apply(px, 2);
    EXPECT_EQ(px[0], RGBI::FromChannels(255, 110, 100, 255));
    EXPECT_EQ(px[1], RGBI::FromChannels(100, 100, 100, 100));

    const ColorTransform negative = Transform(-256, 255);
    const RGB8 inverted = negative.Apply(RGB8{0, 100, 255, 255});
    EXPECT_EQ(inverted.blue, 255);
    EXPECT_EQ(inverted.green, 155);
    EXPECT_EQ(inverted.red, 0);
    EXPECT_EQ(inverted.alpha, 0);

    GradColorRamp ramp{};
    ramp.nColors = 2;
    ramp.colors[1] = SRGB{10, 20, 30, 40};
    Transform(512, 0).Apply(ramp);
    EXPECT_EQ(ramp.colors[1].blue, 60);
}

TEST(ColorMap, TablesFollowTheTransform) {
    RColorMap map;
    map.Build(Transform(256, 255), false);
    EXPECT_EQ(map.alpha[0], 0);
    EXPECT_EQ(map.alpha[1], 255);
    EXPECT_EQ(map.red[0], 255);

    // Premultiplied pixels are un-premultiplied, mapped and premultiplied again.
    RColorMap half;
    ColorTransform cx{};
    cx.Clear();
    cx.alphaMul = 128;
    cx.CalcFlags();
    half.Build(cx, true);
    RGBI p = Premultiplied(200, 100, 50, 200);
    ApplyColorMap(&half, &p);
    EXPECT_EQ(p.alpha, 100);
    EXPECT_NEAR(p.red, 200 * 100 / 255, 2);
    EXPECT_NEAR(p.blue, 50 * 100 / 255, 2);
    RGBI clear = RGBI::FromChannels(0, 0, 0, 0);
    ApplyColorMap(&half, &clear);
    EXPECT_EQ(clear, RGBI::FromChannels(0, 0, 0, 0));

    EXPECT_EQ(UnMultiplyColor(0x80404040), 0x807F7F7Fu);
    EXPECT_EQ(UnMultiplyColor(0xFF123456), 0xFF123456u);
    EXPECT_EQ(UnMultiplyColor(0), 0u);
}

TEST(BlendStackTest, CopiesOwnTheirTransformsAndMapsIterateUpward) {
    BlendStack stack;
    stack.levelCount = 3;
    const ColorTransform fade = Transform(128, 0), tint = Transform(256, 20);
    stack.CopyCX(0, &fade);
    stack.CopyCX(2, &tint);
    BlendStack copy;
    copy.Copy(stack);
    ASSERT_NE(copy.transforms[0], stack.transforms[0]);
    copy.transforms[0]->cx.redAdd = 99;
    EXPECT_EQ(stack.transforms[0]->cx.redAdd, 0);
    EXPECT_EQ(copy.transforms[1], nullptr);

    stack.currentLevel = 0x80;
    int it = 0;
    RColorMap* first = stack.GetColorMap(&it);
    RColorMap* second = stack.GetColorMap(&it);
    EXPECT_EQ(first, stack.transforms[0]->colorMap);
    EXPECT_EQ(second, stack.transforms[2]->colorMap);
    EXPECT_EQ(stack.GetColorMap(&it), nullptr);

    // Without bit 7 an iterating caller sees the current level's map once and then stops.
    stack.currentLevel = 2;
    it = 0;
    EXPECT_EQ(stack.GetColorMap(&it), stack.transforms[2]->colorMap);
    EXPECT_EQ(stack.GetColorMap(&it), nullptr);
    EXPECT_EQ(stack.GetColorMap(nullptr), stack.transforms[2]->colorMap);
}

// Colours on a one-row 32-bit target with a white background.
class CompositeFixture : public ::testing::Test {
protected:
    PixelTarget m_target{pix32Bit, 8, 1};
    std::vector<std::unique_ptr<RColor>> m_colors;

    void SetUp() override {
        std::fill(m_target.pixels.begin(), m_target.pixels.end(), 0xFF);
        m_target.raster.SetYCoord(0);
    }

    void TearDown() override {
        for (auto& c : m_colors)
            c->FreeCache();
    }

    // A solid colour inside the blend groups given as (identifier, mode) from the outermost.
    RColor* Grouped(RGBI color, std::initializer_list<std::pair<int16_t, uint8_t>> levels) {
        m_colors.push_back(std::make_unique<RColor>());
        RColor* c = m_colors.back().get();
        *c = RColor{};
        c->SetUp(&m_target.raster);
        c->color = color;
        c->BuildCache();
        c->blendMode = 1;
        c->blendStack = new BlendStack;
        for (const auto& [id, mode] : levels) {
            c->blendStack->ids[c->blendStack->levelCount] = id;
            c->blendStack->modes[c->blendStack->levelCount++] = mode;
        }
        return c;
    }

    RGBI Composite(std::vector<RColor*> topFirst) {
        m_target.raster.CompositeSlab(0, 8, topFirst.data(), static_cast<int32_t>(topFirst.size()));
        return m_target.Read(0, 3, 4)[0];
    }

    RGBI PerPixel(std::vector<RColor*> topFirst) {
        RGBI acc = Opaque(255, 255, 255);
        RRun run{};
        int32_t left = static_cast<int32_t>(topFirst.size());
        while (left > 0)
            left = run.CalcBlendColor(topFirst.data(), left, 3, 3, &acc, -1);
        return acc;
    }
};

TEST_F(CompositeFixture, NestedGroupIsCompositedAloneThenBlendedOnce) {
    const RGBI lower = Premultiplied(200, 40, 40, 255), upper = Premultiplied(40, 40, 200, 128);
    RColor* a = Grouped(lower, {{1, blendMultiply}, {7, blendNormal}});
    RColor* b = Grouped(upper, {{1, blendMultiply}, {7, blendNormal}});
    RGBI group = RGBI::FromChannels(0, 0, 0, 0);
    BlendRGB(&lower, &group, 1, blendNormal, true);
    BlendRGB(&upper, &group, 1, blendNormal, true);
    RGBI expected = Opaque(255, 255, 255);
    BlendRGB(&group, &expected, 1, blendMultiply, true);
    EXPECT_EQ(Composite({b, a}), expected);
    EXPECT_EQ(PerPixel({b, a}), expected);

    // Blending each colour on its own with the group's mode gives something else.
    RGBI separate = Opaque(255, 255, 255);
    BlendRGB(&lower, &separate, 1, blendMultiply, true);
    BlendRGB(&upper, &separate, 1, blendMultiply, true);
    EXPECT_NE(separate, expected);
}

TEST_F(CompositeFixture, AlphaGroupsNeedAnAlphaBuffer) {
    RColor* erase = Grouped(Opaque(0, 0, 0), {{2, blendErase}});
    EXPECT_EQ(Composite({erase}), Opaque(255, 255, 255));
    m_target.bits.rawBits = 1;
    EXPECT_EQ(Composite({erase}), RGBI::FromChannels(0, 0, 0, 0));
    m_target.bits.rawBits = 0;
}

TEST_F(CompositeFixture, OpaqueSolidsFoldIntoOneFill) {
    m_colors.push_back(std::make_unique<RColor>());
    RColor* base = m_colors.back().get();
    *base = RColor{};
    base->SetUp(&m_target.raster);
    base->color = Opaque(0, 0, 200);
    base->BuildCache();
    m_colors.push_back(std::make_unique<RColor>());
    RColor* glaze = m_colors.back().get();
    *glaze = RColor{};
    glaze->SetUp(&m_target.raster);
    glaze->color = Premultiplied(255, 0, 0, 128);
    glaze->blendMode = 1;
    glaze->BuildCache();
    RGBI expected = base->color;
    BlendRGB(&glaze->color, &expected, 1, blendNormal, true);
    EXPECT_EQ(Composite({glaze, base}), expected);
}

} // namespace
