#include "PlayerTestSupport.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <utility>
#include <vector>

namespace {

using movie::Bytes;

// Runs the tool; its standard output and exit status.
std::pair<std::string, int> RunTool(const std::string& args) {
    const std::string command = std::string(ORVEX_SWFPLAY) + " " + args + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buf[256];
    while (pipe && fgets(buf, sizeof buf, pipe))
        out += buf;
    const int status = pipe ? pclose(pipe) : -1;
    return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

class SwfPlayToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() /
                ("swfplay-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string Write(const std::string& name, const Bytes& data) {
        const std::string path = (m_dir / name).string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        return path;
    }
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }

    std::filesystem::path m_dir;
};

// Two red squares on a blue-grey stage; frame 3 is an empty keyframe for the left one.
Bytes Shapes() {
    std::vector<Bytes> tags{movie::SetBackgroundColor({0x33, 0x66, 0x99}),
                            movie::DefineShape(1, movie::RectShape(0, 0, 1400, 1400, {255, 0, 0})),
                            movie::PlaceObject2(1, 1, 700, 700),
                            movie::PlaceObject2(2, 1, 4300, 700),
                            movie::FrameLabel("start"),
                            movie::ShowFrame(),
                            movie::ShowFrame(),
                            movie::ShowFrame(),
                            movie::RemoveObject2(1),
                            movie::ShowFrame(),
                            movie::ShowFrame(),
                            movie::ShowFrame(),
                            movie::End()};
    movie::Header h;
    h.width = 6400;
    h.height = 3000;
    h.frames = 6;
    return movie::Movie(movie::Concat(tags), h, true);
}

uint32_t PngPixel(const std::string& path, int x, int y) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    uint32_t v = 0;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(s);
        const uint8_t* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
        std::memcpy(&v, row + 4 * x, 4);
    }
    cairo_surface_destroy(s);
    return v;
}

TEST_F(SwfPlayToolTest, RendersFramesIntoPNGs) {
    const std::string movie = Write("shapes.swf", Shapes());
    for (int frame : {0, 3}) {
        SCOPED_TRACE(frame);
        const std::string png = Path("shapes-" + std::to_string(frame) + ".png");
        const auto [out, status] = RunTool("render " + movie + " " + std::to_string(frame) + " 0 " + png);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(out.rfind("dirty ", 0), 0u) << out;
        EXPECT_EQ(PngPixel(png, 70, 70), frame == 0 ? 0xFFFF0000u : 0xFF336699u);
        EXPECT_EQ(PngPixel(png, 250, 70), 0xFFFF0000u);
        EXPECT_EQ(PngPixel(png, 10, 10), 0xFF336699u);
    }
    const std::string small = Path("small.png");
    EXPECT_EQ(RunTool("render " + movie + " 0 2 " + small + " --width 160 --height 75").second, 0);
    EXPECT_EQ(PngPixel(small, 35, 35), 0xFFFF0000u);
}

TEST_F(SwfPlayToolTest, InfoLabelsAndDisplay) {
    const std::string movie = Write("shapes.swf", Shapes());
    const auto [info, status] = RunTool("info " + movie + " --piece 7");
    EXPECT_EQ(status, 0);
    EXPECT_NE(info.find("status 0\n"), std::string::npos) << info;
    EXPECT_NE(info.find("framesLoaded 16000\n"), std::string::npos);
    EXPECT_NE(info.find("numFrames 6\n"), std::string::npos);
    EXPECT_NE(info.find("frameRect 0 6400 0 3000\n"), std::string::npos);
    EXPECT_NE(info.find("frameRate 786432\nframeDelay 83\n"), std::string::npos);
    EXPECT_EQ(RunTool("labels " + movie + " START nope").first, "START 0\nnope -1\n");
    EXPECT_EQ(RunTool("display " + movie + " 3").first, "0 65534 root - 65536 0 0 65536 0 0 0 0\n"
                                                        "  2 1 shape - 65536 0 0 65536 4300 700 0 0\n");
}

TEST_F(SwfPlayToolTest, RejectedMoviesExitWithTwoAndStillReport) {
    Bytes bad = Shapes();
    bad[0] = 'X';
    const std::string path = Write("bad.swf", bad);
    const auto [info, status] = RunTool("info " + path);
    EXPECT_EQ(status, 2);
    EXPECT_NE(info.find("status -1\n"), std::string::npos);
    EXPECT_EQ(RunTool("render " + path + " 0 0 " + Path("x.png")).second, 2);
    EXPECT_EQ(RunTool("render " + Path("missing.swf") + " 0 0 " + Path("x.png")).second, 1);
    EXPECT_EQ(RunTool("frobnicate " + path).second, 1);
}

TEST_F(SwfPlayToolTest, SoundWritesWhatTheDevicePlayed) {
    constexpr int kBlock = 3675; // one frame at 12 fps
    const std::string movie = Write("stream.swf", movie::StreamMovie(0x3E, kBlock, true));
    const auto [out, status] = RunTool("sound " + movie + " 4 " + Path("out.raw"));
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("frames 4\n"), std::string::npos) << out;
    EXPECT_NE(out.find("peak 3000\n"), std::string::npos) << out;
    std::ifstream in(Path("out.raw"), std::ios::binary);
    const Bytes raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // After the first frame, which fades in, the blocks follow each other, both channels alike.
    ASSERT_GE(raw.size(), size_t(3 * kBlock * 4));
    auto sample = [&](size_t frame, int channel) {
        return int16_t(raw[4 * frame + 2 * size_t(channel)] | raw[4 * frame + 2 * size_t(channel) + 1] << 8);
    };
    for (const auto& [frame, value] : std::vector<std::pair<size_t, int>>{{kBlock - 1, 1000},
                                                                          {kBlock, 2000},
                                                                          {2 * kBlock - 1, 2000},
                                                                          {2 * kBlock, 3000},
                                                                          {3 * kBlock, 0}}) {
        EXPECT_EQ(sample(frame, 0), value) << frame;
        EXPECT_EQ(sample(frame, 1), value) << frame;
    }

    const Bytes whole = movie::StreamMovie(0x3E, kBlock, true);
    const std::string cut = Write("cut.swf", Bytes(whole.begin(), whole.end() - 100));
    EXPECT_EQ(RunTool("sound " + cut + " 4 " + Path("cut.raw")).second, 2);
    EXPECT_EQ(RunTool("sound " + movie + " x " + Path("x.raw")).second, 1);
}

} // namespace
