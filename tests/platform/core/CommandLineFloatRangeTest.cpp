#include "platform/core/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Platform {
namespace {

// Values the engine keeps as floats: a number that is a fine double but no float, or a positive
// double that is 0 as a float, is refused like any other bad value.
TEST(CommandLineFloatRange, RefusesNumbersThatAreNoFloatOrRoundToZero) {
    struct Case {
        std::vector<std::string> args;
        std::string mention;
    };
    const Case cases[] = {
        {{"--headless", "--dt", "1e-50"}, "--dt"},         {{"--headless", "--dt", "1e-40"}, "--dt"},
        {{"--safe-area", "1e300,0,10,10"}, "--safe-area"}, {{"--safe-area", "0,0,3.5e38,10"}, "--safe-area"},
        {{"--safe-area", "0,0,1e-50,10"}, "--safe-area"},  {{"--safe-area", "0,0,10,1e-46"}, "--safe-area"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(CommandLine::Parse(c.args, error)) << c.args.back();
        EXPECT_NE(error.find(c.mention), std::string::npos) << error;
    }
}

TEST(CommandLineFloatRange, KeepsTheSmallestAndLargestFloats) {
    std::string error;
    const auto o =
        CommandLine::Parse({"--headless", "--dt", "1.2e-38", "--safe-area", "0,3e38,1e-45,3.4e38"}, error);
    ASSERT_TRUE(o) << error;
    ASSERT_TRUE(o->dt);
    EXPECT_GT(*o->dt, 0.0f);
    ASSERT_TRUE(o->safeArea);
    EXPECT_FLOAT_EQ(o->safeArea->y, 3e38f);
    EXPECT_GT(o->safeArea->width, 0.0f);
    EXPECT_FLOAT_EQ(o->safeArea->height, 3.4e38f);
}

}  // namespace
}  // namespace Platform
