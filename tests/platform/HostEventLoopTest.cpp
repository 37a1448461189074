#include "platform/host/HeadlessHost.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostEventLoop.h"
#include "platform/powerplant/LPeriodical.h"
#include "platform/toolbox/events/CarbonEventLoop.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>

#include <string>
#include <vector>

namespace {

constexpr uint64_t kMs = 1000000; // [ns]

class HostEventLoopTest : public testing::Test {
protected:
    void SetUp() override { HeadlessHost::Reset(); }
    void TearDown() override { HeadlessHost::Reset(); }
    HostEventLoop& loop = HostEventLoop::Get();
};

TEST_F(HostEventLoopTest, QueuedWorkRunsBeforeDueTimersAndInOrder) {
    std::vector<std::string> log;
    const auto timer = loop.AddTimer(0, 0, [&] { log.push_back("timer"); });
    loop.Post([&] {
        log.push_back("a");
        loop.Post([&] { log.push_back("c"); });
    });
    loop.Post([&] { log.push_back("b"); });
    EXPECT_EQ(loop.RunUntilIdle(), 4u);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "timer"}));
    loop.RemoveTimer(timer);
}

TEST_F(HostEventLoopTest, AdvanceFiresEachTimerAtItsOwnDeadline) {
    const uint64_t start = HostClock::Nanoseconds();
    std::vector<uint64_t> fast, slow;
    const auto a =
        loop.AddTimer(100 * kMs, 100 * kMs, [&] { fast.push_back(HostClock::Nanoseconds() - start); });
    const auto b = loop.AddTimer(250 * kMs, 0, [&] { slow.push_back(HostClock::Nanoseconds() - start); });
    HeadlessHost::AdvanceClock(350);
    EXPECT_EQ(fast, (std::vector<uint64_t>{100 * kMs, 200 * kMs, 300 * kMs}));
    EXPECT_EQ(slow, (std::vector<uint64_t>{250 * kMs}));
    EXPECT_EQ(HostClock::Nanoseconds() - start, 350 * kMs);
    // A one-shot timer sleeps until it is armed again.
    loop.SetNextFire(b, 10 * kMs);
    HeadlessHost::AdvanceClock(10);
    EXPECT_EQ(slow.size(), 2u);
    loop.RemoveTimer(a);
    loop.RemoveTimer(b);
}

TEST_F(HostEventLoopTest, RunEndsOnQuitOrWhenNothingCanHappen) {
    int fired = 0;
    const auto timer = loop.AddTimer(50 * kMs, 50 * kMs, [&] {
        if (++fired == 3)
            QuitApplicationEventLoop();
    });
    const uint64_t start = HostClock::Nanoseconds();
    RunApplicationEventLoop();
    EXPECT_EQ(fired, 3);
    EXPECT_EQ(HostClock::Nanoseconds() - start, 150 * kMs);
    loop.RemoveTimer(timer);

    bool ran = false;
    loop.Post([&] { ran = true; });
    RunApplicationEventLoop(); // nothing after the task: the run ends by itself
    EXPECT_TRUE(ran);
}

TEST_F(HostEventLoopTest, QuitEndsOnlyTheInnermostRun) {
    std::vector<std::string> log;
    loop.Post([&] {
        loop.Post([&] {
            log.push_back("inner quits");
            loop.Quit();
        });
        loop.Run();
        log.push_back("inner returned");
        loop.Post([&] { log.push_back("outer goes on"); });
    });
    loop.Run();
    EXPECT_EQ(log, (std::vector<std::string>{"inner quits", "inner returned", "outer goes on"}));
}

TEST_F(HostEventLoopTest, ModalAnswersComeFromTheScriptThenTheDefault) {
    HeadlessHost::AnswerNextModal(7);
    EXPECT_EQ(HeadlessHost::RunModal(u"Save changes?", 1), 7);
    EXPECT_EQ(HeadlessHost::RunModal(u"Again?", 2), 2);
    EXPECT_EQ(HeadlessHost::ModalLog(), (std::vector<std::u16string>{u"Save changes?", u"Again?"}));
}

TEST_F(HostEventLoopTest, InjectedEventsReachTheDispatcherInOrder) {
    std::vector<uint16_t> seen;
    HeadlessHost::SetEventDispatcher([&](const EventRecord& e) { seen.push_back(e.what); });
    HeadlessHost::InjectEvent(EventRecord{keyDown, 'a', 0, {0, 0}, 0});
    HeadlessHost::InjectEvent(EventRecord{keyUp, 'a', 0, {0, 0}, 0});
    HeadlessHost::RunUntilIdle();
    HeadlessHost::SetEventDispatcher(nullptr);
    EXPECT_EQ(seen, (std::vector<uint16_t>{keyDown, keyUp}));
}

class CountingPeriodical : public LPeriodical {
public:
    void SpendTime(const EventRecord&) override {
        ++calls;
        if (stopAfter != 0 && calls == stopAfter)
            StopIdling();
    }
    int calls = 0;
    int stopAfter = 0;
};

TEST_F(HostEventLoopTest, PeriodicalsRunOnTheTickOrTheirOwnInterval) {
    CountingPeriodical onTick, ownInterval, stopping;
    onTick.StartIdling();
    ownInterval.StartIdling(0.25);
    stopping.stopAfter = 2;
    stopping.StartIdling();
    HeadlessHost::AdvanceClock(1000);
    EXPECT_EQ(onTick.calls, 10);
    EXPECT_EQ(ownInterval.calls, 4);
    EXPECT_EQ(stopping.calls, 2);
    EXPECT_FALSE(stopping.IsIdling());
    LPeriodical::DeleteIdlerAndRepeaterQueues();
    EXPECT_FALSE(onTick.IsIdling());
    HeadlessHost::AdvanceClock(1000);
    EXPECT_EQ(onTick.calls, 10);
    EXPECT_EQ(ownInterval.calls, 8);
}

TEST_F(HostEventLoopTest, SavesAWindowAsAPNGThatReadsBack) {
    const Rect bounds{0, 0, 30, 40};
    WindowRef window = NewHeadlessWindow(0, bounds);
    ASSERT_NE(window, nullptr);
    cairo_t* cr = cairo_create(GetWindowPort(window)->surface);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    const std::string path = testing::TempDir() + "orvex-window.png";
    EXPECT_TRUE(HeadlessHost::SaveWindowAsPNG(window, path));
    cairo_surface_t* back = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(back), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(back), 40);
    EXPECT_EQ(cairo_image_surface_get_height(back), 30);
    const auto* pixel = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(back));
    EXPECT_EQ(pixel[0], 0xFFFF0000u);
    cairo_surface_destroy(back);
    std::remove(path.c_str());
    DisposeWindow(window);
    EXPECT_FALSE(HeadlessHost::SaveWindowAsPNG(nullptr, path));
}

TEST_F(HostEventLoopTest, SwitchingClocksKeepsTimeMonotonic) {
    HeadlessHost::AdvanceClock(5);
    const uint64_t virtualNow = HostClock::Nanoseconds();
    HostClock::SetVirtual(false);
    const uint64_t realNow = HostClock::Nanoseconds();
    HostClock::SetVirtual(true);
    EXPECT_GE(realNow, virtualNow);
    EXPECT_GE(HostClock::Nanoseconds(), realNow);
    EXPECT_TRUE(HostClock::IsVirtual());
}

} // namespace
