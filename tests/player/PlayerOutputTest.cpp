#include "player/script/PlayerOutput.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class Recorder : public PlayerOutputHandler {
public:
    void TraceString(const unsigned short* text) override {
        log += "trace:" + std::string(text[0] == u'h' ? "hi" : "?") + ";";
    }
    void ExecutionLimitError() override { log += "limit;"; }
    void FailedWithError() override { log += "with;"; }
    void ShowTargetError(SPlayer*, SObject*, const unsigned short*) override { log += "target;"; }
    void URLOpenError(const unsigned short*, bool toOutput) override {
        log += toOutput ? "url;" : "url-quiet;";
    }
    std::string log;
};

const unsigned short* Wide(const char16_t* text) {
    return reinterpret_cast<const unsigned short*>(text);
}

} // namespace

TEST(PlayerOutputTest, RegisteredHandlerReceivesEverything) {
    Recorder recorder;
    SetPlayerOutputHandler(&recorder);
    TraceString(Wide(u"hi"));
    ExecutionLimitError();
    FailedWithError();
    ShowTargetError(nullptr, nullptr, Wide(u"a"));
    URLOpenError(Wide(u"x"), false);
    SetPlayerOutputHandler(nullptr);
    EXPECT_EQ(recorder.log, "trace:hi;limit;with;target;url-quiet;");
}

TEST(PlayerOutputTest, StandardStreamsWithoutAHandler) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    TraceString(Wide(u"h\u00e9"));
    ShowTargetError(nullptr, nullptr, Wide(u"a"));
    FailedWithError();
    URLOpenError(Wide(u"http://x/"), true);
    URLOpenError(Wide(u"http://y/"), false);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "h\xc3\xa9\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error: A 'with' action failed because the specified object did not exist.\n"
              "Error opening URL 'http://x/'\n");
}
