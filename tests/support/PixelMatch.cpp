/*
 * Judges whether two pixels match closely enough for a gtest assertion, and words the failure.
 */
#include "support/PixelMatch.h"

#include <cstdlib>

namespace TestSupport {

std::string Describe(Platform::Color32 p) {
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
}

::testing::AssertionResult NearPixel(Platform::Color32 actual, Platform::Color32 expected, int tolerance) {
    // The bound is inclusive: with a tolerance of 2, a red of 100 matches 102 but not 103.
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "pixel " << Describe(actual) << ", expected " << Describe(expected);
}

}  // namespace TestSupport
