#include "imported/kob/KOBInterfaceTables.h"
#include "utility/appservices/AllocateCFMFunctionGlue.h"

#include <gtest/gtest.h>

namespace {

int Twice(int value) {
    return 2 * value;
}

TEST(KOBVTabList, TablesHaveTheirInterfacesProcedureCountsAndCheckIndexes) {
    using namespace KOB_T_NMT;
    const std::pair<const KOBVTabListGeneric*, size_t> tables[] = {
        {&gTextVTab, 22},
        {&gTextListVTab, 5},
        {&gTextWithMatrixListVTab, 3},
        {&gPostScriptEmitterVTab, 8},
        {&gGStatePortVTab, 22},
        {&gColorConversionSegmentVTab, 13},
        {&gLineSegmentVTab, 8},
        {&gPrintPSResourceInfoVTab, 11},
        {&gPrintDeviceControllerVTab, 21},
        {&gEPSClientVTab, 9},
        {&gPortVTab, 66},
        {&gVirtualImageVTab, 4},
        {&gVirtualImageIteratorVTab, 2},
        {&gGraphicsPortVTab, 32},
        {&gConstantDictionaryVTab, 3},
        {&gDictionaryVTab, 1},
    };
    for (const auto& [table, count] : tables)
        EXPECT_EQ(table->GetProcCount(), count);

    TKOBVTabList<struct ITest> table(2);
    int dummy = 0;
    EXPECT_TRUE(table.SetProc(1, &dummy));
    EXPECT_EQ(table.GetProc(1), &dummy);
    EXPECT_FALSE(table.SetProc(2, &dummy));
    EXPECT_EQ(table.GetProc(2), nullptr);

    TRV_CCO_keys keys;
    for (const CKOBStringAtom& atom : keys._keyList)
        EXPECT_TRUE(atom.GetText().empty());
}

TEST(KOBVTabList, CallbackGlueIsNonNullExactlyWhenTheFunctionExists) {
    int (*glue)(int) = AllocateCFMFunctionGlue(&Twice);
    ASSERT_NE(glue, nullptr);
    EXPECT_EQ(glue(21), 42);
    EXPECT_EQ(AllocateCFMFunctionGlue<int(int)>(nullptr), nullptr);
}

} // namespace
