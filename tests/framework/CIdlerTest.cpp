#include "framework/application/CIdler.h"
#include "platform/host/HeadlessHost.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CCounter : public CIdler {
public:
    void SpendTimeSelf() override { ++calls; }
    int calls = 0;
};

TEST(CIdler, DevoteTimeRunsEveryIdlerOnceAndDestructionLeavesTheQueue) {
    CCounter a, idleOff;
    auto b = std::make_unique<CCounter>();
    a.StartIdling();
    b->StartIdling();
    CIdler::DevoteTimeToIdlers();
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b->calls, 1);
    EXPECT_EQ(idleOff.calls, 0);

    b.reset(); // a destroyed idler is never called again
    HeadlessHost::AdvanceClock(300);
    EXPECT_EQ(a.calls, 4);
    a.StopIdling();
    HeadlessHost::AdvanceClock(300);
    EXPECT_EQ(a.calls, 4);
}

} // namespace
