// Range fractions, mapped interpolation and squared distance.
#include <gtest/gtest.h>

#include "kit/util/MathUtil.h"

namespace {

using Quillnest::Util::MathUtil;

TEST(MathUtil, PercentBetweenBounds) {
    struct Case {
        float a, b, factor, expected;
    };
    const Case cases[] = {
        {0, 10, 2.5f, 0.25f},
        {10, 0, 2.5f, 0.75f},  // falling range
        {0, 10, -5, 0},
        {0, 10, 50, 1},  // clamped
        {5, 5, 4, 0},
        {5, 5, 5, 1},
        {5, 5, 6, 1},               // equal bounds
        {1e6f, 1e6f + 0.5f, 0, 0},  // equal within a millionth
        {1e6f, 1e6f + 0.5f, 1e6f, 1},
        {0, 0, -1, 0},  // equal at zero: no division by zero
        {0, 0, 0, 1},
        // Small bounds that are apart are a range, however close to zero.
        {0, 1e-7f, 5e-8f, 0.5f},
        {0, 5e-7f, 1e-7f, 0.2f},
        {1e-30f, 3e-30f, 2e-30f, 0.5f},
        {-2e-7f, 2e-7f, 0, 0.5f},
        {1000, 1000.0625f, 1000.03125f, 0.5f},  // 6e-5 apart relatively: well beyond a millionth
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ".." << c.b << " @ " << c.factor);
        EXPECT_FLOAT_EQ(MathUtil::Calc_Percent_Between_A_and_B(c.a, c.b, c.factor), c.expected);
    }
}

TEST(MathUtil, LerpMapsTheFractionOntoValues) {
    EXPECT_FLOAT_EQ(MathUtil::Lerp_Percent_Between_A_and_B(0, 2, 1, 100, 300), 200);
    EXPECT_FLOAT_EQ(MathUtil::Lerp_Percent_Between_A_and_B(0, 2, 9, 100, 300), 300);
    EXPECT_FLOAT_EQ(MathUtil::Lerp_Percent_Between_A_and_B(3, 3, 3, 7, -7), -7);
    EXPECT_FLOAT_EQ(MathUtil::SqrDistance({1, 2, 3}, {4, 6, 3}), 25);
}

}  // namespace
