/*
 * Compares two vectors by the distance between them and prints both when they are too far apart.
 */
#pragma once

#include "math/KivVec3.h"

#include <gtest/gtest.h>

/// For `EXPECT_TRUE`.
inline testing::AssertionResult IsNear(const KivVec3& actual, const KivVec3& expected,
                                       float tolerance = 1e-5f)
{
    // A NaN makes this comparison false and so counts as a failure.
    if (Distance(actual, expected) <= tolerance)
    {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "got (" << actual.x << ", " << actual.y << ", " << actual.z << "), expected ("
           << expected.x << ", " << expected.y << ", " << expected.z << ")";
}
