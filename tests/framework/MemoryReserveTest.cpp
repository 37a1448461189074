#include "framework/exceptions/CMemoryException.h"
#include "framework/objects/MemoryReserve.h"
#include "platform/toolbox/core/MacMemory.h"

#include <gtest/gtest.h>

namespace {

// Starts each test with the reserve built and the heap limited to `headroom` bytes beyond it.
class MemoryReserveTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(MemCopInit(0, 0));
        ASSERT_NE(theMemReserve, nullptr);
        plat::mem::SetBudget(plat::mem::BytesInUse() + kHeadroom);
    }
    void TearDown() override {
        DisposeHandle(theMemReserve);
        theMemReserve = nullptr;
        SetGrowZone(nullptr);
        plat::mem::ResetTestHooks();
        allowMemFailure = FALSE;
        forceMemSuccess = FALSE;
    }
    static constexpr long kHeadroom = 0x10000;
};

} // namespace

TEST_F(MemoryReserveTest, ReserveIsSizedForTheSystemVersion) {
    EXPECT_EQ(MemReserveSize(), 0x20000);
    EXPECT_EQ(GetHandleSize(theMemReserve), 0x20000);
    EXPECT_FALSE(MemIsLow());
}

TEST_F(MemoryReserveTest, AllowedFailureLeavesTheReserveAlone) {
    PreMemAllowFail();
    EXPECT_EQ(NewHandle(kHeadroom * 2), nullptr);
    EXPECT_EQ(MemError(), memFullErr);
    EXPECT_NE(theMemReserve, nullptr);
    EXPECT_THROW(PostMemAllowFail(TRUE), CMemoryException*);
    EXPECT_FALSE(allowMemFailure);
}

TEST_F(MemoryReserveTest, ExhaustionSpendsTheReserveAndThenFailsAtOnce) {
    Handle big = NewHandle(kHeadroom * 2); // fits only once the reserve is given back
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(theMemReserve, nullptr);
    EXPECT_TRUE(MemIsLow());
    try {
        PreMemAllowFail();
        FAIL() << "memory is low";
    } catch (CMemoryException* e) {
        EXPECT_EQ(e, &_simpleMemoryException);
    }
    EXPECT_FALSE(allowMemFailure);
    EXPECT_FALSE(MemRebuildReserve()); // no room for it yet
    DisposeHandle(big);
    EXPECT_TRUE(MemRebuildReserve());
    EXPECT_NE(theMemReserve, nullptr);
}

TEST_F(MemoryReserveTest, RebuildingAnExistingReserveAllocatesNothing) {
    const Handle reserve = theMemReserve;
    const size_t inUse = plat::mem::BytesInUse();
    EXPECT_TRUE(MemRebuildReserve());
    EXPECT_EQ(theMemReserve, reserve);
    EXPECT_EQ(plat::mem::BytesInUse(), inUse);
}

TEST_F(MemoryReserveTest, WarningTimeIsSetAndCleared) {
    SetMemWarned();
    ClearMemWarned();
    EXPECT_EQ(lastMemWarnTime, 0u);
    PreMemAllowFail();
    EXPECT_TRUE(allowMemFailure);
    EXPECT_NO_THROW(PostMemAllowFail(FALSE));
    EXPECT_FALSE(allowMemFailure);
}

TEST_F(MemoryReserveTest, ForcedSuccessServesRequestsFromTheReserve) {
    forceMemSuccess = TRUE;
    PreMemAllowFail(); // allows no failure while forced
    EXPECT_FALSE(allowMemFailure);
    allowMemFailure = TRUE; // even a caller that allowed failure gets the reserve
    Handle big = NewHandle(kHeadroom * 2);
    EXPECT_NE(big, nullptr);
    EXPECT_EQ(theMemReserve, nullptr);
    EXPECT_NO_THROW(PreMemAllowFail()); // memory is low, but nothing may fail now
    forceMemSuccess = FALSE;
    DisposeHandle(big);
}
