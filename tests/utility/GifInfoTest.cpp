#include "framework/TempFolder.h"
#include "utility/images/GifInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>
#include <string>

namespace {

std::string Le16(int value) {
    return std::string{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

// A GIF with a 2-entry global table (screen 40 × 30) and the given blocks, then the trailer.
std::string Gif(const std::string& blocks, const char* version = "89a") {
    return std::string("GIF") + version + Le16(40) + Le16(30) + std::string("\x80\x00\x00", 3) +
           std::string(6, '\x00') + blocks + ";";
}

std::string Image(int left, int top, int width, int height, bool interlaced = false) {
    return "," + Le16(left) + Le16(top) + Le16(width) + Le16(height) +
           std::string(1, interlaced ? '\x40' : '\x00') + "\x02" + "\x02\x44\x01" + std::string(1, '\x00');
}

std::string Control(int transparentIndex, bool transparent) {
    return std::string("\x21\xF9\x04", 3) + (transparent ? '\x01' : '\x00') + std::string(2, '\x00') +
           static_cast<char>(transparentIndex) + std::string(1, '\x00');
}

const std::string kComment = std::string("\x21\xFE\x03hey", 6) + std::string(1, '\x00');

class GifInfoTest : public ::testing::Test {
protected:
    int32_t Info(const std::string& bytes, GifData& data, int32_t scanAll = 0) {
        const std::string path = m_folder.Path("image.gif");
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        FSRef ref{};
        EXPECT_EQ(FSPathMakeRef(path.c_str(), &ref, nullptr), 0);
        return getGifInfo(&ref, &data, scanAll);
    }
    TempFolder m_folder;
};

TEST_F(GifInfoTest, ReadsTheFirstImageAndTheTransparencyBeforeIt) {
    GifData data{};
    ASSERT_EQ(Info(Gif(Control(5, true) + Image(3, 4, 10, 8, true) + Control(9, true)), data), 0);
    EXPECT_EQ(data.version, 89);
    EXPECT_EQ(data.transparentIndex, 5);
    EXPECT_EQ(data.imageCount, 1);
    EXPECT_EQ(data.imageLeft, 3);
    EXPECT_EQ(data.imageTop, 4);
    EXPECT_EQ(data.width, 10);
    EXPECT_EQ(data.height, 8);
    EXPECT_EQ(data.interlaced, 1);
    EXPECT_EQ(data.codeSize, 2);
    EXPECT_EQ(data.colorTableBits, 1);
    EXPECT_EQ(data.bitsPerPixel, 1);

    ASSERT_EQ(Info(Gif(Control(5, false) + Image(0, 0, 10, 8) + Control(9, true), "87a"), data), 0);
    EXPECT_EQ(data.transparentIndex, -1); // the flag is off, and a later block does not count
    EXPECT_EQ(data.version, 87);
}

TEST_F(GifInfoTest, AnimatedFilesCountToTheSecondImageUnlessScanningAll) {
    const std::string three = Image(0, 0, 10, 8) + Image(0, 0, 10, 8) + Image(0, 0, 10, 8);
    GifData data{};
    ASSERT_EQ(Info(Gif(three), data), 0);
    EXPECT_EQ(data.imageCount, 2);
    EXPECT_EQ(data.width, 40); // the logical screen
    EXPECT_EQ(data.height, 30);
    ASSERT_EQ(Info(Gif(three), data, 1), 0);
    EXPECT_EQ(data.imageCount, 3);
    ASSERT_EQ(Info(Gif(kComment + three), data, 1), 0);
    EXPECT_EQ(data.imageCount, 1); // a comment ends the scan at the first image
}

TEST_F(GifInfoTest, CorruptFilesGiveErrorsWithoutReadingOutOfBounds) {
    GifData data{};
    EXPECT_EQ(Info("\x89PNG\r\n\x1a\n" + std::string(20, '\0'), data), kGifFormatError);
    EXPECT_EQ(data.transparentIndex, -1);
    EXPECT_EQ(Info(Gif(""), data), kGifFormatError);                             // no image
    EXPECT_EQ(Info(Gif(Control(1, true)).substr(0, 20), data), kGifFormatError); // truncated block
    EXPECT_EQ(Info("GIF8", data), kGifFormatError);
    const std::string valid = Gif(Control(5, true) + Image(0, 0, 10, 8) + kComment);
    EXPECT_EQ(Info(valid.substr(0, valid.size() - 4), data), kGifFormatError);
    FSRef missing{};
    std::strcpy(missing.path, m_folder.Path("missing.gif").c_str());
    EXPECT_EQ(getGifInfo(&missing, &data, 0), kGifOpenError);

    std::mt19937 random(190);
    for (int i = 0; i < 300; ++i) {
        std::string bytes = valid;
        for (int flips = 0; flips < 4; ++flips)
            bytes[random() % bytes.size()] = static_cast<char>(random());
        bytes.resize(random() % (bytes.size() + 1));
        Info(bytes, data, static_cast<int32_t>(random() % 2));
    }
}

} // namespace
