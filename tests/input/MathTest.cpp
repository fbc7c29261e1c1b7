/*
 * Checks the math helpers against tables of inputs and expected results: percentage draws,
 * wrapping into a range, interpolation, movement angles and distances between points and segments.
 * Most tests loop over a local Case table and print the inputs when a case fails. Tests with
 * broken ranges hold an ErrorCapture while they call, so that they can count the logged errors.
 * Where a helper returns rates through references, these start at -7, which no case expects, so a
 * rate left unwritten shows up.
 */
#include "input/Math.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "support/TestApps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace BaseSystem {
namespace {

using Platform::Color;
using Platform::Vector2;
using Platform::Vector3;

using TestSupport::ErrorCapture;

TEST(MathTest, Random100FollowsTheClampedRateOverManyDraws) {
    struct Case {
        float rate;
        int expectedMin;
        int expectedMax;
    };
    // Out of 1000 draws; 0 succeeds only on an exact 0 draw, which is one chance in 2^24.
    const Case cases[] = {
        {0.0f, 0, 1}, {-5.0f, 0, 1}, {100.0f, 1000, 1000}, {250.0f, 1000, 1000}, {50.0f, 430, 570}};
    for (const Case& c : cases) {
        // Seeding before each case makes the draws repeatable and independent of the cases before
        // it.
        Platform::Random::InitState(7);
        int successes = 0;
        for (int i = 0; i < 1000; ++i) successes += Math::Random100(c.rate) ? 1 : 0;
        EXPECT_GE(successes, c.expectedMin) << "rate " << c.rate;
        EXPECT_LE(successes, c.expectedMax) << "rate " << c.rate;
    }
}

// Both ends belong to the range, so its length is max - min + 1. For -6 in 0..4 the length is 5
// and -6 + 10 = 4; for 23 in 10..12 it is 3 and 23 - 12 = 11. A range of one value, 3..3, is valid
// and gives 3. The full int32 range has 2^32 values, a length that does not fit in 32 bits, and
// must return its input unchanged.
TEST(MathTest, IntRepeatWrapsIntoTheClosedRange) {
    struct Case {
        int32_t val, min, max, expected;
    };
    const Case cases[] = {
        {5, 0, 4, 0},
        {-1, 0, 4, 4},
        {9, 0, 4, 4},
        {4, 0, 4, 4},
        {-6, 0, 4, 4},
        {0, 0, 4, 0},
        {12, 3, 3, 3},
        {-13, -3, 2, -1},
        {23, 10, 12, 11},
        // Far values wrap at once rather than a step at a time.
        {INT32_MAX, 0, 9, 7},
        {INT32_MIN, 0, 9, 2},
        {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MIN},
        {-1, INT32_MIN, INT32_MAX, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Math::Repeat(c.val, c.min, c.max), c.expected) << c.val << " in " << c.min << ".." << c.max;
    }
}

// Here the length is max - min, and a value equal to max stays as it is instead of becoming min.
// So 360 stays 360, 370 becomes 10, -500 + 720 gives 220, and -360 lands on 0.
TEST(MathTest, FloatRepeatKeepsMaxAndStepsByTheRangeLength) {
    struct Case {
        float val, min, max, expected;
    };
    const Case cases[] = {
        {360.0f, 0.0f, 360.0f, 360.0f},  {370.0f, 0.0f, 360.0f, 10.0f}, {-10.0f, 0.0f, 360.0f, 350.0f},
        {-500.0f, 0.0f, 360.0f, 220.0f}, {0.0f, 0.0f, 360.0f, 0.0f},    {-360.0f, 0.0f, 360.0f, 0.0f},
        {1085.0f, 0.0f, 360.0f, 5.0f},   {2.5f, -1.0f, 1.0f, 0.5f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Math::Repeat(c.val, c.min, c.max), c.expected) << c.val;
    }
}

TEST(MathTest, FloatRepeatOfAFarValueEndsInRange) {
    // A step of 1 is lost to rounding at 1e20, so stepping one range at a time would never end.
    for (const float val : {1e20f, -1e20f, 3.0e38f, -3.0e38f, 1e7f + 0.5f}) {
        const float wrapped = Math::Repeat(val, 0.0f, 1.0f);
        EXPECT_GE(wrapped, 0.0f) << val;
        EXPECT_LE(wrapped, 1.0f) << val;
    }
    // A float holds 1000000.25 exactly, so the fraction must survive the wrap.
    EXPECT_NEAR(Math::Repeat(1000000.25f, 0.0f, 1.0f), 0.25f, 1e-6f);
}

// A float range needs finite ends, min below max and a finite length. Equal ends fail here, unlike
// in the integer version, and -3.0e38..3.0e38 fails because its length of 6.0e38 overflows a
// float. Each such call logs one error and hands the value back unchanged.
TEST(MathTest, ScalarRepeatWithABrokenRangeLogsAndReturnsTheValue) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    {
        ErrorCapture capture;
        EXPECT_EQ(Math::Repeat(7, 4, 0), 7);
        EXPECT_EQ(capture.errors.size(), 1u);
    }
    struct Case {
        float val, min, max;
    };
    const Case cases[] = {{7.0f, 4.0f, 0.0f}, {7.0f, 3.0f, 3.0f}, {inf, 0.0f, 1.0f},
                          {-inf, 0.0f, 1.0f}, {0.5f, -inf, 1.0f}, {0.5f, 0.0f, inf},
                          {0.5f, nan, 1.0f},  {0.5f, 0.0f, nan},  {-3.0e38f, -3.0e38f, 3.0e38f}};
    for (const Case& c : cases) {
        ErrorCapture capture;
        const float result = Math::Repeat(c.val, c.min, c.max);
        EXPECT_TRUE(result == c.val || (std::isnan(result) && std::isnan(c.val))) << c.val;
        EXPECT_EQ(capture.errors.size(), 1u) << c.val << " in " << c.min << ".." << c.max;
    }
    // NaN never compares equal, not even to itself, so this result is checked with isnan.
    float nanResult = 0.0f;
    {
        ErrorCapture capture;
        nanResult = Math::Repeat(nan, 0.0f, 1.0f);
        EXPECT_EQ(capture.errors.size(), 1u);
    }
    EXPECT_TRUE(std::isnan(nanResult));
}

// Unlike the scalar version, a component is shifted by one range length at most and can stay
// outside the range: -500 + 360 = -140 and 800 - 360 = 440. A component equal to max is left
// alone.
TEST(MathTest, VectorRepeatMovesEachComponentOnceAtMost) {
    EXPECT_EQ(Math::Repeat(Vector2{-500.0f, 0.0f}, Vector2{0.0f, 0.0f}, Vector2{360.0f, 360.0f}),
              (Vector2{-140.0f, 0.0f}));
    EXPECT_EQ(Math::Repeat(Vector2{370.0f, 360.0f}, Vector2{0.0f, 0.0f}, Vector2{360.0f, 360.0f}),
              (Vector2{10.0f, 360.0f}));
    EXPECT_EQ(Math::Repeat(Vector3{-10.0f, 12.0f, 800.0f}, Vector3{0.0f, 0.0f, 0.0f},
                           Vector3{360.0f, 10.0f, 360.0f}),
              (Vector3{350.0f, 2.0f, 440.0f}));
    EXPECT_EQ(Math::Repeat(Color{-0.25f, 1.5f, 0.5f, 1.0f}, Color{0.0f, 0.0f, 0.0f, 0.0f},
                           Color{1.0f, 1.0f, 1.0f, 1.0f}),
              (Color{0.75f, 0.5f, 0.5f, 1.0f}));
}

// The result is a + (b - a) * t for rates outside 0..1 too. With t = 2, x is 1 + 2 * 2 = 5 and z
// is 3 - 4 * 2 = -5.
TEST(MathTest, NoClampLerpExtrapolates) {
    const Vector3 a{1.0f, 2.0f, 3.0f};
    const Vector3 b{3.0f, 2.0f, -1.0f};
    EXPECT_EQ(Math::NoClampLerp(a, b, 0.5f), (Vector3{2.0f, 2.0f, 1.0f}));
    EXPECT_EQ(Math::NoClampLerp(a, b, 2.0f), (Vector3{5.0f, 2.0f, -5.0f}));
    EXPECT_EQ(Math::NoClampLerp(a, b, -1.0f), (Vector3{-1.0f, 2.0f, 7.0f}));
}

// The angle is that of the end minus the start, measured from +x toward +y within -pi..pi. Two
// equal points have no direction and give 0.
TEST(MathTest, RadianAndDegreeOfAMovement) {
    EXPECT_FLOAT_EQ(Math::CalcRadian({1.0f, 1.0f}, {1.0f, 3.0f}), 1.5707964f);
    EXPECT_FLOAT_EQ(Math::CalcRadian({0.0f, 0.0f}, {-1.0f, 0.0f}), 3.1415927f);
    EXPECT_FLOAT_EQ(Math::CalcRadian({2.0f, 2.0f}, {2.0f, 2.0f}), 0.0f);
    EXPECT_FLOAT_EQ(Math::CalcDegree({0.0f, 0.0f}, {1.0f, -1.0f}), -0.7853982f * 57.29578f);
    EXPECT_NEAR(Math::CalcDegree({0.0f, 0.0f}, {0.0f, 1.0f}), 90.0f, 1e-4f);
}

// With half set, sector 0 is centred on +x; without it, sector 0 starts there. The direction (1,
// -0.1) is about -5.7 degrees: with four sectors it falls in -45..45, sector 0, or at 354.3 in
// 270..360, sector 3. With two centred sectors, -90 degrees still belongs to sector 0 and +90
// already to sector 1. No movement gives 0, and a count of 0 gives -1.
TEST(MathTest, AngleTypeNumbersSectorsFromPlusXTowardPlusY) {
    struct Case {
        int32_t divCount;
        Vector2 end;
        bool half;
        int32_t expected;
    };
    const Case cases[] = {
        {4, {1.0f, 0.0f}, true, 0},   {4, {0.0f, 1.0f}, true, 1},   {4, {-1.0f, 0.0f}, true, 2},
        {4, {0.0f, -1.0f}, true, 3},  {4, {1.0f, -0.1f}, true, 0},  {4, {1.0f, 1.0f}, false, 0},
        {4, {-1.0f, 1.0f}, false, 1}, {4, {1.0f, -0.1f}, false, 3}, {2, {0.0f, -1.0f}, true, 0},
        {2, {0.0f, 1.0f}, true, 1},   {2, {0.2f, 5.0f}, true, 0},   {2, {-0.2f, -5.0f}, true, 1},
        {8, {0.0f, 0.0f}, true, 0},   {8, {0.0f, 0.0f}, false, 0},  {0, {1.0f, 0.0f}, true, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Math::CalcAngleType(c.divCount, {0.0f, 0.0f}, c.end, c.half), c.expected)
            << c.divCount << " toward (" << c.end.x << ", " << c.end.y << ") half " << c.half;
    }
}

// The rate is the position of the closest point along the segment, clamped to 0..1. The point (13,
// 4) projects to 1.3, is clamped to the end at (10, 0), and is sqrt(9 + 16) = 5 away.
TEST(MathTest, PointToSegmentDistanceAndRate) {
    struct Case {
        Vector3 point;
        float distance;
        float rate;
    };
    const Case cases[] = {{{5.0f, 3.0f, 0.0f}, 3.0f, 0.5f},
                          {{-2.0f, 0.0f, 0.0f}, 2.0f, 0.0f},
                          {{13.0f, 4.0f, 0.0f}, 5.0f, 1.0f},
                          {{2.5f, 0.0f, -4.0f}, 4.0f, 0.25f},
                          {{10.0f, 1.0f, 0.0f}, 1.0f, 1.0f}};
    for (const Case& c : cases) {
        float rate = -7.0f;
        const float distance =
            Math::CalcNearDistancePointToLine(c.point, {0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, rate);
        EXPECT_FLOAT_EQ(distance, c.distance) << c.point.x;
        EXPECT_FLOAT_EQ(rate, c.rate) << c.point.x;
    }
}

// The projection divides by the squared length, which is 0 here. The distance is then taken to the
// single point: (3, 4) away, so 5.
TEST(MathTest, PointToZeroLengthSegmentGivesRateZeroNotNaN) {
    float rate = -7.0f;
    const float distance =
        Math::CalcNearDistancePointToLine({3.0f, 5.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, rate);
    EXPECT_FLOAT_EQ(distance, 5.0f);
    EXPECT_EQ(rate, 0.0f);
}

TEST(MathTest, SegmentToSegmentDistanceAndRates) {
    struct Case {
        Vector3 p1, q1, p2, q2;
        float distance, r1, r2;
    };
    const Case cases[] = {
        // Crossing at right angles, 3 apart.
        {{0, 0, 0}, {10, 0, 0}, {5, -5, 3}, {5, 5, 3}, 3.0f, 0.5f, 0.5f},
        // Parallel: the distance of the lines, with P1 projected onto line 2 unclamped.
        {{0, 0, 0}, {1, 0, 0}, {5, 2, 0}, {6, 2, 0}, 2.0f, 0.0f, -5.0f},
        // Line 2 has no length: both rates 0, measured between the start points.
        {{0, 0, 0}, {10, 0, 0}, {0, 4, 0}, {0, 4, 0}, 4.0f, 0.0f, 0.0f},
        // Closest points beyond line 1's end: clamped to its end, then projected onto line 2.
        {{0, 0, 0}, {1, 0, 0}, {3, -1, 0}, {3, 1, 0}, 2.0f, 1.0f, 0.5f},
        // Line 1 has no length.
        {{2, 2, 0}, {2, 2, 0}, {0, 0, 0}, {4, 0, 0}, 2.0f, 0.0f, 0.5f},
    };
    for (const Case& c : cases) {
        float r1 = -7.0f;
        float r2 = -7.0f;
        const float distance = Math::CalcNearDistanceLineToLine(c.p1, c.q1, c.p2, c.q2, r1, r2);
        EXPECT_NEAR(distance, c.distance, 1e-5f);
        EXPECT_NEAR(r1, c.r1, 1e-5f);
        EXPECT_NEAR(r2, c.r2, 1e-5f);
    }
}

}  // namespace
}  // namespace BaseSystem
