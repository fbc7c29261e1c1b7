// The mipmap levels made on the CPU: each texel the rounded mean of the 2 x 2 block above it, a side
// of 1 or an odd last texel counted twice, and a change of a few rows redone only in the rows over it.
#include "platform/sdl/GlMipLevels.h"

#include <gtest/gtest.h>

#include <vector>

namespace Platform {
namespace {

struct HalveCase {
    const char* name;
    int32_t width, height, channels;
    std::vector<uint8_t> source;
    std::vector<uint8_t> expected;
};

TEST(GlMipLevels, HalvesByTheMeanOfEachBlock) {
    const HalveCase cases[] = {
        {"2 x 2 to one texel, rounded", 2, 2, 1, {0, 1, 2, 2}, {1}},
        {"4 x 2, two channels", 4, 2, 2, {0, 100, 4, 100, 8, 0, 8, 0, 4, 100, 0, 100, 8, 0, 8, 0}, {2, 100, 8, 0}},
        {"a column: the one texel counts twice", 1, 4, 1, {10, 20, 30, 50}, {15, 40}},
        {"an odd width drops the last column, as GL's sizes do", 3, 2, 1, {0, 4, 200, 4, 8, 200}, {4}},
    };
    for (const HalveCase& c : cases) {
        std::vector<uint8_t> out;
        GlMipLevels::Halve(c.source.data(), c.width, c.height, c.channels, out);
        EXPECT_EQ(out, c.expected) << c.name;
    }
}

TEST(GlMipLevels, RedoingSomeRowsMatchesHalvingTheWhole) {
    constexpr int32_t kSide = 16;
    std::vector<uint8_t> source(kSide * kSide);
    for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>(i * 7);
    std::vector<uint8_t> level;
    GlMipLevels::Halve(source.data(), kSide, kSide, 1, level);
    // Rows 5 to 8 change: the rows over them are 2 to 4.
    for (int32_t y = 5; y < 9; ++y) {
        for (int32_t x = 0; x < kSide; ++x) source[static_cast<size_t>(y * kSide + x)] = 255;
    }
    std::vector<uint8_t> whole;
    GlMipLevels::Halve(source.data(), kSide, kSide, 1, whole);
    const std::vector<uint8_t> stale = level;
    GlMipLevels::HalveRows(source.data(), kSide, kSide, 1, 5 / 2, (9 - 1) / 2 + 1, level.data());
    EXPECT_EQ(level, whole);
    EXPECT_NE(stale, whole) << "the change reached the level";
}

}  // namespace
}  // namespace Platform
