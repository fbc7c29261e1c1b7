#pragma once

#include "platform/math/Color32.h"

#include <gtest/gtest.h>

#include <string>

namespace TestSupport {

// A pixel as "(r, g, b)", for failure messages.
[[nodiscard]] std::string Describe(Platform::Color32 p);

// Whether every colour channel of `actual` is within `tolerance` steps of `expected` (alpha is not
// compared: a drawn frame's alpha is whatever the blending left); the failure names both pixels.
[[nodiscard]] ::testing::AssertionResult NearPixel(Platform::Color32 actual, Platform::Color32 expected,
                                                   int tolerance);

}  // namespace TestSupport
