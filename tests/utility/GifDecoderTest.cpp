#include "framework/TempFolder.h"
#include "framework/drawing/CDC.h"
#include "platform/toolbox/qd/Port.h"
#include "utility/images/GifDecoder.h"
#include "utility/images/GifInfo.h"
#include "utility/images/ImageData.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& out, int value) {
    out.push_back(uint8_t(value & 0xFF));
    out.push_back(uint8_t(value >> 8));
}

// A plain GIF LZW encoder: the dictionary grows to 4096 codes, then a clear code starts over.
Bytes Lzw(const Bytes& pixels, int minCodeSize) {
    Bytes packed;
    uint32_t bits = 0;
    int bitCount = 0;
    int codeSize = minCodeSize + 1;
    auto emit = [&](int code) {
        bits |= uint32_t(code) << bitCount;
        bitCount += codeSize;
        while (bitCount >= 8) {
            packed.push_back(uint8_t(bits));
            bits >>= 8;
            bitCount -= 8;
        }
    };
    const int clear = 1 << minCodeSize;
    int next = clear + 2;
    std::map<std::pair<int, uint8_t>, int> dictionary;
    emit(clear);
    int prefix = pixels[0];
    for (size_t i = 1; i < pixels.size(); ++i) {
        const auto it = dictionary.find({prefix, pixels[i]});
        if (it != dictionary.end()) {
            prefix = it->second;
            continue;
        }
        emit(prefix);
        if (next < 4096) {
            dictionary[{prefix, pixels[i]}] = next++;
            if (next > (1 << codeSize) && codeSize < 12)
                ++codeSize;
        } else {
            emit(clear);
            dictionary.clear();
            next = clear + 2;
            codeSize = minCodeSize + 1;
        }
        prefix = pixels[i];
    }
    emit(prefix);
    emit(clear + 1);
    if (bitCount > 0)
        packed.push_back(uint8_t(bits));
    Bytes blocks;
    for (size_t at = 0; at < packed.size(); at += 255) {
        const size_t length = std::min<size_t>(255, packed.size() - at);
        blocks.push_back(uint8_t(length));
        blocks.insert(blocks.end(), packed.begin() + long(at), packed.begin() + long(at + length));
    }
    blocks.push_back(0);
    return blocks;
}

struct GifPlan {
    int width = 0;
    int height = 0;
    Bytes palette; // rgb triples, a power of two entries
    Bytes indices; // rows top down
    int transparent = -1;
    bool interlaced = false;
    int left = 0;
    int top = 0;
    int minCodeSize = 0; // 0: as many bits as the palette needs, at least 2
};

int TableBits(const Bytes& palette) {
    int bits = 1;
    while ((size_t{3} << bits) < palette.size())
        ++bits;
    return bits;
}

Bytes MakeGif(const GifPlan& plan) {
    Bytes out{'G', 'I', 'F', '8', '9', 'a'};
    Put16(out, plan.left + plan.width);
    Put16(out, plan.top + plan.height);
    out.insert(out.end(), {uint8_t(0x80 | (TableBits(plan.palette) - 1)), 0, 0});
    out.insert(out.end(), plan.palette.begin(), plan.palette.end());
    if (plan.transparent >= 0)
        out.insert(out.end(), {0x21, 0xF9, 4, 1, 0, 0, uint8_t(plan.transparent), 0});
    out.push_back(',');
    Put16(out, plan.left);
    Put16(out, plan.top);
    Put16(out, plan.width);
    Put16(out, plan.height);
    out.push_back(plan.interlaced ? 0x40 : 0);
    Bytes stored = plan.indices;
    if (plan.interlaced) {
        stored.clear();
        constexpr int kStart[] = {0, 4, 2, 1};
        constexpr int kStep[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int y = kStart[pass]; y < plan.height; y += kStep[pass])
                stored.insert(stored.end(), plan.indices.begin() + long(y * plan.width),
                              plan.indices.begin() + long((y + 1) * plan.width));
    }
    const int minCodeSize = plan.minCodeSize > 0 ? plan.minCodeSize : std::max(2, TableBits(plan.palette));
    out.push_back(uint8_t(minCodeSize));
    const Bytes data = Lzw(stored, minCodeSize);
    out.insert(out.end(), data.begin(), data.end());
    out.push_back(';');
    return out;
}

Bytes GreyPalette(int entries) {
    Bytes palette;
    for (int i = 0; i < entries; ++i)
        palette.insert(palette.end(), {uint8_t(i * 255 / (entries - 1)), uint8_t(i), uint8_t(255 - i)});
    return palette;
}

TEST(GifDecoder, RoundTripsImagesOfEveryShape) {
    std::mt19937 random(7);
    struct Case {
        const char* name;
        int width, height, colours;
        bool noise, interlaced;
        int minCodeSize = 0;
    };
    const Case cases[] = {
        {"one pixel", 1, 1, 2, false, false},
        {"one pixel, code size 1", 1, 1, 2, false, false, 1},
        {"two colours, code size 1, codes grow from 2 bits", 90, 70, 2, true, false, 1},
        {"runs grow codes up to the full table", 300, 200, 4, false, false},
        {"noise fills the dictionary and clears", 180, 150, 256, true, false},
        {"interlaced, fewer rows than a pass", 7, 3, 16, true, true},
        {"interlaced", 33, 41, 16, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GifPlan plan{c.width, c.height, GreyPalette(c.colours), {}, -1, c.interlaced, 0, 0, c.minCodeSize};
        for (int i = 0; i < c.width * c.height; ++i)
            plan.indices.push_back(uint8_t(c.noise ? random() % unsigned(c.colours) : (i / 97) % c.colours));
        const Bytes file = MakeGif(plan);
        GifImage image;
        ASSERT_EQ(DecodeGif(file.data(), file.size(), image), 0);
        EXPECT_EQ(image.imageWidth, c.width);
        EXPECT_EQ(image.imageHeight, c.height);
        EXPECT_EQ(image.palette, plan.palette);
        EXPECT_EQ(image.indices, plan.indices);
    }
}

// Made with a minimum code size of 1, as small two-colour images are; the indices are the ones
// giflib decodes from the same bytes.
TEST(GifDecoder, ReadsCodeSizeOneAsOtherDecodersDo) {
    const Bytes file{0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x07, 0x00, 0x05, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00,
                     0x00, 0xFF, 0xFF, 0xFF, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x07, 0x00, 0x05, 0x00, 0x00, 0x01,
                     0x0A, 0x06, 0x84, 0x76, 0x65, 0xCB, 0xF7, 0x04, 0xB9, 0x30, 0x00, 0x00, 0x3B};
    const Bytes expected{1, 0, 0, 1, 1, 0, 0, 1, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0,
                         1, 0, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 1, 0, 1, 1};
    GifImage image;
    ASSERT_EQ(DecodeGif(file.data(), file.size(), image), 0);
    EXPECT_EQ(image.indices, expected);
}

TEST(GifDecoder, CorruptFilesGiveAFormatError) {
    GifPlan plan{20, 10, GreyPalette(4), Bytes(200, 1), 2};
    for (size_t i = 0; i < plan.indices.size(); ++i)
        plan.indices[i] = uint8_t(i % 3);
    const Bytes good = MakeGif(plan);
    const size_t imageAt = 13 + 12 + 8; // past the header, the palette and the control block
    struct Case {
        const char* name;
        Bytes bytes;
    };
    std::vector<Case> cases;
    auto edited = [&](const char* name, size_t at, uint8_t value) {
        Bytes bytes = good;
        bytes[at] = value;
        cases.push_back({name, bytes});
    };
    cases.push_back({"empty", {}});
    cases.push_back({"not a GIF", Bytes{'P', 'N', 'G', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, ';'}});
    cases.push_back({"no image", Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, ';'}});
    edited("zero width", imageAt + 5, 0);
    edited("code size 0", imageAt + 10, 0);
    edited("code size 12", imageAt + 10, 12);
    edited("no colour table", 10, 0);
    edited("unknown block", imageAt, '?');
    // The first code after the clear names a dictionary entry that does not exist yet.
    edited("bad first code", imageAt + 12, 0x07 << 3 | 0x04);
    {
        GifPlan huge = plan;
        Bytes bytes = MakeGif(huge);
        bytes[imageAt + 5] = 0xFF;
        bytes[imageAt + 6] = 0xFF;
        bytes[imageAt + 7] = 0xFF;
        bytes[imageAt + 8] = 0xFF;
        cases.push_back({"image larger than the limit", bytes});
    }
    // Every cut inside the image data leaves pixels missing or a block unfinished.
    for (size_t cut = 0; cut + 2 < good.size(); cut += 7)
        cases.push_back({"truncated", Bytes(good.begin(), good.begin() + long(cut))});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GifImage image;
        EXPECT_EQ(DecodeGif(c.bytes.data(), c.bytes.size(), image), kGifFormatError);
    }
}

TEST(GifDecoder, RandomBytesNeverCrash) {
    std::mt19937 random(11);
    GifPlan plan{16, 16, GreyPalette(8), Bytes(256, 3), 1};
    const Bytes good = MakeGif(plan);
    for (int round = 0; round < 2000; ++round) {
        Bytes bytes = good;
        for (int flips = 0; flips < 4; ++flips)
            bytes[13 + random() % (bytes.size() - 13)] = uint8_t(random());
        GifImage image;
        const int32_t result = DecodeGif(bytes.data(), bytes.size(), image);
        EXPECT_TRUE(result == 0 || result == kGifFormatError);
        if (result == 0) {
            EXPECT_EQ(image.indices.size(), size_t(image.imageWidth) * size_t(image.imageHeight));
        }
    }
}

class ImageDataDraw : public ::testing::Test {
protected:
    void Load(ImageData& data, const Bytes& bytes) {
        const std::string path = m_folder.Path("icon.gif");
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
        ASSERT_EQ(FSPathMakeRef(path.c_str(), &data.m_file, nullptr), 0);
    }
    static uint32_t PixelAt(CGrafPtr port, int x, int y) {
        cairo_surface_flush(port->surface);
        const uint8_t* row = cairo_image_surface_get_data(port->surface) +
                             size_t(y) * size_t(cairo_image_surface_get_stride(port->surface));
        uint32_t pixel = 0;
        std::memcpy(&pixel, row + 4 * size_t(x), 4);
        return pixel & 0xFFFFFF;
    }
    TempFolder m_folder;
};

// A 4 × 2 icon over an 8-entry palette with white at 7, transparent index 7 and red at 1.
GifPlan Icon() {
    GifPlan plan{4, 2, GreyPalette(8), {1, 7, 1, 7, 7, 1, 7, 1}, 7};
    plan.palette[21] = plan.palette[22] = plan.palette[23] = 0xFF;
    plan.palette[3] = 0xFF;
    plan.palette[4] = plan.palette[5] = 0;
    return plan;
}

TEST_F(ImageDataDraw, WhiteMovesFirstAndTheMaskFollowsTheTransparentIndex) {
    ImageData data;
    Load(data, MakeGif(Icon()));
    ASSERT_EQ(data.InitializeGWorld(false, nullptr, 0), 0);
    tagRECT rect{};
    data.GetImageRect(&rect);
    EXPECT_EQ(rect.right, 4);
    EXPECT_EQ(rect.bottom, 2);
    EXPECT_EQ(data.m_maskIndex, 0);
    EXPECT_TRUE(data.m_flags & ImageData::kHasMask);
    PixMapHandle pixels = GetGWorldPixMap(data.m_imageWorld);
    ASSERT_TRUE(LockPixels(pixels));
    EXPECT_EQ(CTabEntries(*(*pixels)->pmTable)[0].rgb.red, 0xFFFF);
    EXPECT_EQ(GetPixBaseAddr(pixels)[1], 0);
    UnlockPixels(pixels);
}

TEST_F(ImageDataDraw, DrawsOpaquePixelsOnlyAndRefusesCorruptFiles) {
    CGrafPtr port = NewPort(8, 4);
    cairo_t* cr = cairo_create(port->surface);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    SetPort(port);
    ImageData data;
    data.m_flags = ImageData::kUseOffscreen;
    Load(data, MakeGif(Icon()));
    EXPECT_EQ(data.DrawImage(nullptr, CRect(2, 1, 6, 3), CRect(0, 0, 4, 2), ImageData::kDrawPlain), 1);
    EXPECT_EQ(PixelAt(port, 2, 1), 0xFF0000u);
    EXPECT_EQ(PixelAt(port, 3, 1), 0x0000FFu); // transparent: the blue stays
    EXPECT_EQ(PixelAt(port, 3, 2), 0xFF0000u);
    EXPECT_EQ(PixelAt(port, 0, 0), 0x0000FFu); // outside the destination
    EXPECT_NE(data.m_imageWorld, nullptr);     // kept for the next drawing

    ImageData broken;
    const Bytes whole = MakeGif(Icon());
    Load(broken, Bytes(whole.begin(), whole.begin() + long(whole.size() / 2)));
    EXPECT_EQ(broken.InitializeGWorld(false, nullptr, 0), kGifFormatError);
    EXPECT_EQ(broken.m_imageWorld, nullptr);
    EXPECT_EQ(broken.DrawImage(nullptr, CRect(0, 0, 4, 2), CRect(0, 0, 4, 2), ImageData::kDrawPlain), 0);
    SetPort(nullptr);
    DisposePort(port);
}

TEST_F(ImageDataDraw, ScalesToTheRequestedSize) {
    ImageData data;
    Load(data, MakeGif(Icon()));
    const Point size{4, 8}; // v, h
    ASSERT_EQ(data.InitializeGWorld(false, &size, 32), 0);
    EXPECT_EQ(data.m_width, 8);
    EXPECT_EQ(data.m_height, 4);
    EXPECT_EQ(data.m_maskWorld, nullptr); // a 32-bit world carries its transparency in alpha
    EXPECT_EQ(data.InitializeGWorld(false, nullptr, 16), paramErr);
    const Point huge{0x7FFF, 0x7FFF};
    EXPECT_EQ(data.InitializeGWorld(false, &huge, 8), paramErr);
}

} // namespace
