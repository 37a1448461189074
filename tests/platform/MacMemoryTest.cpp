#include "platform/toolbox/core/Gestalt.h"
#include "platform/toolbox/core/MacMemory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class MacMemoryTest : public ::testing::Test {
protected:
    void TearDown() override {
        plat::mem::ResetTestHooks();
        SetGrowZone(nullptr);
    }
};

Handle gSpare = nullptr;
Size gAskedFor = 0;

long ReleaseSpare(Size cbNeeded) {
    gAskedFor = cbNeeded;
    if (gSpare == nullptr) {
        return 0;
    }
    const long freed = GetHandleSize(gSpare);
    DisposeHandle(gSpare);
    gSpare = nullptr;
    return freed;
}

} // namespace

TEST_F(MacMemoryTest, HandlesKeepTheirContentsAsTheyGrowAndShrink) {
    Handle h = NewHandleClear(16);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GetHandleSize(h), 16);
    EXPECT_EQ((*h)[15], 0);
    std::memcpy(*h, "0123456789abcdef", 16);
    SetHandleSize(h, 100000);
    ASSERT_EQ(MemError(), noErr);
    EXPECT_EQ(std::memcmp(*h, "0123456789abcdef", 16), 0);
    SetHandleSize(h, 4);
    EXPECT_EQ(GetHandleSize(h), 4);
    EXPECT_EQ(std::memcmp(*h, "0123", 4), 0);
    DisposeHandle(h);
    DisposeHandle(nullptr);
    EXPECT_EQ(MemError(), noErr);
}

TEST_F(MacMemoryTest, LockedBlocksDoNotMove) {
    Handle h = NewHandle(64);
    HLock(h);
    HLock(h);
    char* const where = *h;
    SetHandleSize(h, 1 << 20);
    EXPECT_EQ(MemError(), memLockedErr);
    EXPECT_EQ(*h, where);
    EXPECT_EQ(GetHandleSize(h), 64);
    HUnlock(h);
    SetHandleSize(h, 1 << 20);
    EXPECT_EQ(MemError(), memLockedErr); // locks nest
    HUnlock(h);
    SetHandleSize(h, 1 << 20);
    EXPECT_EQ(MemError(), noErr);
    EXPECT_EQ(GetHandleSize(h), 1 << 20);
    DisposeHandle(h);
}

TEST_F(MacMemoryTest, BudgetPurgesUnlockedPurgeableBlocksBeforeFailing) {
    Handle purgeable = NewHandle(1000);
    Handle locked = NewHandle(1000);
    HPurge(purgeable);
    HPurge(locked);
    HLock(locked);
    plat::mem::SetBudget(plat::mem::BytesInUse() + 500);
    EXPECT_EQ(FreeMem(), 500);

    Handle h = NewHandle(1200);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(*purgeable, nullptr);
    EXPECT_NE(*locked, nullptr);

    EXPECT_EQ(NewHandle(2000), nullptr);
    EXPECT_EQ(MemError(), memFullErr);
    EXPECT_NE(*locked, nullptr);
    EXPECT_EQ(GetHandleSize(purgeable), 0);
    EXPECT_EQ(MemError(), nilHandleErr);

    ReallocateHandle(purgeable, 100);
    EXPECT_NE(*purgeable, nullptr);
    for (Handle each : {purgeable, locked, h}) {
        DisposeHandle(each);
    }
}

TEST_F(MacMemoryTest, GrowZoneIsAskedForWhatIsLacking) {
    gSpare = NewHandle(4096);
    plat::mem::SetBudget(plat::mem::BytesInUse() + 1000);
    SetGrowZone(ReleaseSpare);
    Handle h = NewHandle(3000);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(gAskedFor, 2000);
    EXPECT_EQ(gSpare, nullptr);
    EXPECT_EQ(NewPtr(1 << 20), nullptr); // nothing left to give
    DisposeHandle(h);
}

TEST_F(MacMemoryTest, FaultInjectionFailsFromTheChosenAllocationOn) {
    plat::mem::FailAllocationsAfter(2);
    Handle a = NewHandle(8);
    Ptr b = NewPtrClear(8);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b[7], 0);
    EXPECT_EQ(NewPtr(8), nullptr);
    SetHandleSize(a, 4096);
    EXPECT_EQ(MemError(), memFullErr);
    EXPECT_EQ(GetHandleSize(a), 8);
    plat::mem::ResetTestHooks();
    Handle c = NewHandle(8);
    EXPECT_NE(c, nullptr);
    DisposeHandle(a);
    DisposePtr(b);
    DisposeHandle(c);
}

TEST_F(MacMemoryTest, ForeignHandlesAndBadSizesAreRefused) {
    char* bogusMaster = nullptr;
    EXPECT_EQ(GetHandleSize(&bogusMaster), 0);
    EXPECT_EQ(MemError(), memWZErr);
    EXPECT_EQ(NewHandle(-1), nullptr);
    EXPECT_EQ(MemError(), memFullErr);
    const size_t before = plat::mem::BytesInUse();
    Ptr p = NewPtr(100);
    EXPECT_GE(plat::mem::BytesInUse(), before + 100);
    DisposePtr(p);
    EXPECT_EQ(plat::mem::BytesInUse(), before);
}

TEST_F(MacMemoryTest, GestaltAnswersTheSystemVersion) {
    int32_t version = 0;
    EXPECT_EQ(Gestalt(gestaltSystemVersion, &version), noErr);
    EXPECT_GE(version, 0x1000);
    EXPECT_LT(version, 0x1100);
    EXPECT_EQ(Gestalt(0x7A7A7A7A, &version), gestaltUndefSelectorErr);
}

// The system's figure is kept for a moment between requests; a budget set in that moment still
// counts at once, and the system's figure returns as soon as the budget goes.
TEST_F(MacMemoryTest, ABudgetCountsAtOnceAfterTheSystemWasAsked) {
    EXPECT_GT(FreeMem(), 0);
    plat::mem::SetBudget(plat::mem::BytesInUse() + 500);
    EXPECT_EQ(FreeMem(), 500);
    plat::mem::ResetTestHooks();
    EXPECT_GT(FreeMem(), 500);
}
