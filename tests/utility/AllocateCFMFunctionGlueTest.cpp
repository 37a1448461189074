#include "utility/appservices/AllocateCFMFunctionGlue.h"

#include <gtest/gtest.h>

namespace {

int Twice(int value) {
    return 2 * value;
}

TEST(AllocateCFMFunctionGlue, CallbackGlueIsNonNullExactlyWhenTheFunctionExists) {
    int (*glue)(int) = AllocateCFMFunctionGlue(&Twice);
    ASSERT_NE(glue, nullptr);
    EXPECT_EQ(glue(21), 42);
    EXPECT_EQ(AllocateCFMFunctionGlue<int(int)>(nullptr), nullptr);
}

} // namespace
