#include "CompileHelpers.h"

#include "scriptcompiler/ActionRecorder.h"
#include "scriptcompiler/QsRecorder.h"

#include <gtest/gtest.h>

namespace {

std::string Bytes(const QsRecorder& sink) {
    return Hex(sink.GetBuffer(), sink.GetLength());
}

TEST(ActionRecorderTest, LengthsAreBackPatched) {
    QsRecorder sink;
    ActionRecorder recorder(&sink);
    recorder.BeginAction(0x96);
    sink.PutByte(0xAA);
    sink.PutByte(0xBB);
    recorder.BeginAction(0);
    EXPECT_EQ(Bytes(sink), "96 02 00 AA BB 00");
    sink.SetPos(100);
    EXPECT_EQ(sink.GetPos(), 6);
    sink.SetPos(6);
    EXPECT_EQ(sink.GetPos(), 6);
}

TEST(ActionRecorderTest, ButtonRecordsChainTheirSizes) {
    QsRecorder sink;
    ActionRecorder recorder(&sink);
    recorder.SetRecordPosition(0);
    recorder.SetCondition(8);
    recorder.BeginAction(0x06);
    recorder.SetCondition(0x10);
    recorder.BeginAction(0x07);
    recorder.BeginAction(0);
    EXPECT_EQ(Bytes(sink), "06 00 08 00 06 00 00 00 10 00 07 00");

    QsRecorder empty;
    ActionRecorder none(&empty);
    none.SetRecordPosition(0);
    none.SetCondition(8);
    none.BeginAction(0);
    EXPECT_EQ(empty.GetLength(), 0);
}

TEST(ActionRecorderTest, SkipCountsAndOverflow) {
    QsRecorder sink;
    ActionRecorder recorder(&sink);
    recorder.BeginSkip();
    for (int i = 0; i < 3; ++i)
        recorder.BeginAction(0x06);
    recorder.EndSkip();
    EXPECT_EQ(Bytes(sink), "03 06 06 06");
    EXPECT_FALSE(recorder.Overflowed());

    recorder.BeginAction(0x96);
    std::vector<unsigned char> big(70000, 1);
    sink.PutData(big.data(), static_cast<int>(big.size()));
    recorder.BeginAction(0);
    EXPECT_TRUE(recorder.Overflowed());
}

} // namespace
