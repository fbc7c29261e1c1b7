#include "platform/core/CommandLine.h"

#include <gtest/gtest.h>

namespace Platform {
namespace {

TEST(CommandLine, ReadsEveryOption) {
    std::string error;
    auto o = CommandLine::Parse(
        {"--scene",    "Empty",   "--headless", "--frames", "10",         "--seconds=2.5", "--dt",
         "0.02",       "--seed",  "7",          "--screen", "1080x1920",  "--safe-area",   "0,102,1080,2136",
         "--platform", "android", "--lang",     "Japanese", "--data-dir", "/tmp/d",        "--resources",
         "/tmp/r",     "--input", "in.jsonl",   "--trace",  "t.jsonl"},
        error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->scene, "Empty");
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(*o->frames, 10);
    EXPECT_DOUBLE_EQ(*o->seconds, 2.5);
    EXPECT_FLOAT_EQ(*o->dt, 0.02f);
    EXPECT_EQ(*o->seed, 7u);
    EXPECT_EQ(o->screenWidth, 1080);
    EXPECT_EQ(o->screenHeight, 1920);
    EXPECT_EQ(*o->safeArea, Rect(0, 102, 1080, 2136));
    EXPECT_EQ(o->platform, RuntimePlatform::Android);
    EXPECT_EQ(o->language, "Japanese");
    EXPECT_EQ(o->dataDir, "/tmp/d");
    EXPECT_EQ(o->resourcesDir, "/tmp/r");
    EXPECT_EQ(o->inputFile, "in.jsonl");
    EXPECT_EQ(o->traceFile, "t.jsonl");
}

TEST(CommandLine, ReadsTheAutoplayAndItsPlays) {
    struct Case {
        std::vector<std::string> args;
        std::string mode;
        int32_t plays;
    };
    const Case cases[] = {
        {{}, "", 1},
        {{"--autoplay", "match"}, "match", 1},
        {{"--autoplay=mismatch", "--plays", "3"}, "mismatch", 3},
        {{"--plays=200", "--autoplay", "random"}, "random", 200},
        {{"--autoplay", "idle"}, "idle", 1},
    };
    for (const Case& c : cases) {
        std::string error;
        auto o = CommandLine::Parse(c.args, error);
        ASSERT_TRUE(o) << error;
        EXPECT_EQ(o->autoplay, c.mode);
        EXPECT_EQ(o->plays, c.plays);
    }
}

TEST(CommandLine, RejectsBadInputWithAReasonNamingTheOption) {
    struct Case {
        std::vector<std::string> args;
        std::string mention;
    };
    const Case cases[] = {
        {{"--no-such-option"}, "--no-such-option"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "ten"}, "--frames"},
        {{"--dt", "-1"}, "--dt"},
        {{"--seed", "-3"}, "--seed"},
        {{"--screen", "720"}, "--screen"},
        {{"--screen", "0x100"}, "--screen"},
        {{"--safe-area", "1,2,3"}, "--safe-area"},
        {{"--platform", "android"}, "--headless"},
        {{"--headless", "--platform", "windows"}, "--platform"},
        {{"--headless", "--offscreen"}, "exclude"},
        {{"--headless=yes"}, "takes no value"},
        {{"--screenshot-frame", "3"}, "--screenshot"},
        {{"--autoplay", "win"}, "--autoplay"},
        {{"--autoplay"}, "--autoplay needs a value"},
        {{"--autoplay", "match", "--plays", "0"}, "--plays"},
        {{"--autoplay", "match", "--plays", "2.5"}, "--plays"},
        {{"--plays", "3"}, "--autoplay"},
        {{"--autoplay", "idle", "--input", "in.jsonl"}, "exclude"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(CommandLine::Parse(c.args, error)) << c.args.front();
        EXPECT_NE(error.find(c.mention), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line only: " << error;
    }
}

}  // namespace
}  // namespace Platform
