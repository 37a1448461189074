#include "framework/application/CTimer.h"
#include "framework/windows/CWnd.h"
#include "platform/host/HeadlessHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class CTimedWnd : public CWnd {
public:
    void OnTimer(UINT_PTR id) override { fired.push_back(UINT(id)); }
    std::vector<UINT> fired;
};

struct Fire {
    CImplBase* window;
    UINT message;
    UINT id;
    unsigned long time;
};
std::vector<Fire> gFires;
void Record(CImplBase* window, UINT message, UINT id, unsigned long time) {
    gFires.push_back({window, message, id, time});
}

class TimerTest : public testing::Test {
protected:
    void SetUp() override {
        gFires.clear();
        for (auto& w : wnds) {
            w = std::make_unique<CTimedWnd>();
            ASSERT_TRUE(w->CreateEx(0, nullptr, nullptr, 0, 0, 0, 10, 10, nullptr, 0));
        }
    }
    void TearDown() override {
        KillTimers(nullptr);
        for (auto& w : wnds)
            w->DestroyWindow();
        HeadlessHost::Reset();
    }
    std::vector<UINT> IdsOfList(CImplBase* window) const {
        std::vector<UINT> ids;
        CPtrList& list = CTimer::TimerList();
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
            auto* timer = static_cast<CTimer*>(list.GetNext(pos));
            if (window == nullptr || timer->GetWnd() == window)
                ids.push_back(timer->GetID());
        }
        return ids;
    }
    std::unique_ptr<CTimedWnd> wnds[2];
};

TEST_F(TimerTest, CallbackTimersFireAtTheirIntervalWithTheTimerMessage) {
    CImplBase* w = wnds[0]->GetSafeHwnd();
    const uint32_t start = GetTickCount();
    EXPECT_EQ(SetTimer(w, 7, 100, &Record), 7u);
    HeadlessHost::AdvanceClock(350);
    ASSERT_EQ(gFires.size(), 3u);
    for (size_t i = 0; i < gFires.size(); ++i) {
        EXPECT_EQ(gFires[i].window, w);
        EXPECT_EQ(gFires[i].message, 0x113u);
        EXPECT_EQ(gFires[i].id, 7u);
        EXPECT_EQ(gFires[i].time - start, 100u * (i + 1));
    }
    // A timer with a callback never tells the window.
    EXPECT_TRUE(wnds[0]->fired.empty());
}

TEST_F(TimerTest, TimersWithoutCallbackTellTheWindow) {
    SetTimer(wnds[0]->GetSafeHwnd(), 3, 40, nullptr);
    HeadlessHost::AdvanceClock(100);
    EXPECT_EQ(wnds[0]->fired, (std::vector<UINT>{3, 3}));
}

TEST_F(TimerTest, KillTimerTakesTheNewestOfTwinsAndReportsMisses) {
    CImplBase* w = wnds[0]->GetSafeHwnd();
    SetTimer(w, 1, 100, &Record);
    SetTimer(w, 1, 100, &Record);
    EXPECT_TRUE(KillTimer(w, 1));
    HeadlessHost::AdvanceClock(100);
    EXPECT_EQ(gFires.size(), 1u);
    EXPECT_FALSE(KillTimer(w, 99));
    EXPECT_FALSE(KillTimer(wnds[1]->GetSafeHwnd(), 1));
    EXPECT_TRUE(KillTimer(w, 1));
    EXPECT_FALSE(KillTimer(w, 1));
}

TEST_F(TimerTest, KillTimersOfOneWindowKeepsTheOthersInOrder) {
    CImplBase* a = wnds[0]->GetSafeHwnd();
    CImplBase* b = wnds[1]->GetSafeHwnd();
    SetTimer(a, 1, 10, &Record);
    SetTimer(b, 2, 10, &Record);
    SetTimer(a, 3, 10, &Record);
    SetTimer(b, 4, 10, &Record);
    KillTimers(a);
    EXPECT_EQ(IdsOfList(nullptr), (std::vector<UINT>{4, 2}));
    KillTimers(nullptr);
    EXPECT_TRUE(CTimer::TimerList().IsEmpty());
    HeadlessHost::AdvanceClock(50);
    EXPECT_TRUE(gFires.empty());
}

TEST_F(TimerTest, ACallbackMayKillItsOwnTimer) {
    static CImplBase* sWindow;
    sWindow = wnds[0]->GetSafeHwnd();
    SetTimer(sWindow, 5, 10, [](CImplBase* window, UINT, UINT id, unsigned long) {
        gFires.push_back({window, 0, id, 0});
        KillTimer(sWindow, id);
    });
    HeadlessHost::AdvanceClock(100);
    EXPECT_EQ(gFires.size(), 1u);
}

TEST(GetTickCount, ConvertsBothWordsOfTheMicrosecondCounter) {
    struct Case {
        uint32_t high, low, expected;
    } cases[] = {
        {0, 999, 0}, {0, 1000, 1}, {1, 0, 4294967}, {1000, 999, 0}, {999, 0xFFFFFFFFu, 4294967294u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.high << ":" << c.low);
        EXPECT_EQ(TickCountFromMicroseconds(c.high, c.low), c.expected);
    }
}

} // namespace
