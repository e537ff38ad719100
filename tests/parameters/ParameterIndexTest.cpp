/*
 * Feeds NaN, infinite, negative and oversized values to the index conversion, as float and as
 * double.
 */
#include <gtest/gtest.h>

#include "parameters/ParameterIndex.h"

#include <limits>

// Converting a NaN or an out-of-range float to an integer is undefined in C++, hence the clamp
// first. With 8 entries, 7.9 truncates to 7, and 8.0 or infinity stops there too.
TEST (ParameterIndex, ClampsBeforeConvertingSoNoValueLeavesTheTable)
{
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
    constexpr auto inf = std::numeric_limits<float>::infinity();
    const struct
    {
        float value;
        size_t expected;
    } cases[] = {
        {nan, 0},  {-nan, 0}, {-inf, 0}, {-1.0f, 0}, {-0.5f, 0}, {0.0f, 0},   {0.99f, 0},
        {2.0f, 2}, {2.7f, 2}, {7.0f, 7}, {7.9f, 7},  {8.0f, 7},  {1e30f, 7},  {inf, 7},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (kwp::parameterIndex (c.value, 8), c.expected) << c.value;
        EXPECT_EQ (kwp::parameterIndex (static_cast<double> (c.value), 8), c.expected) << c.value;
        EXPECT_EQ (kwp::parameterChoice (c.value, 8), static_cast<int> (c.expected)) << c.value;
    }
    EXPECT_EQ (kwp::parameterIndex (5.0f, 1), 0u) << "a table of one entry";
}
