/*
 * Feeds argument lists to CommandLine::Parse and checks either the options that come back or the
 * reason left in `error`; no engine is started. A result is tested before its fields are read, and
 * refusals are judged by a fragment of the message, so the wording around that fragment is free to
 * change. Two tests leave parsing aside: one takes apart the text of Help, the other fills an
 * EngineOptions by hand and gives it to CheckPaths, which looks at the file system.
 */
#include "platform/core/CommandLine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Platform {
namespace {

// Both ways of passing a value are in this list: --seconds=2.5 carries it after the equals sign,
// the others take the next argument. --platform is accepted here because --headless is present as
// well.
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
    // The four numbers are x, y, width and height. 102 + 2136 = 2238 reaches past the screen
    // height of 1920 and is still accepted, so the two options are not checked against each other.
    EXPECT_EQ(*o->safeArea, Rect(0, 102, 1080, 2136));
    EXPECT_EQ(o->platform, RuntimePlatform::Android);
    EXPECT_EQ(o->language, "Japanese");
    EXPECT_EQ(o->dataDir, "/tmp/d");
    EXPECT_EQ(o->resourcesDir, "/tmp/r");
    EXPECT_EQ(o->inputFile, "in.jsonl");
    EXPECT_EQ(o->traceFile, "t.jsonl");
}

// Without --autoplay the mode is empty and plays is 1. --plays may stand before --autoplay
// although it is refused without it, so that check can only be made once the whole list has been
// read.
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

// The expected text is not always the option that was passed: where an option needs a partner, the
// message has to name the partner, as --headless for a lone --platform or --autoplay for a lone
// --plays.
TEST(CommandLine, RejectsBadInputWithAReasonNamingTheOption) {
    struct Case {
        std::vector<std::string> args;
        std::string mention;
    };
    // A run's length in frames has to fit an int32_t: 3e6 seconds at 0.001 seconds a frame are 3e9
    // frames, more than 2147483647. Frame 6 does not exist in a run of 5 frames, so that
    // screenshot is refused and the message quotes the run's length.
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
        // The double is above 0, the float the engine would use is 0.
        {{"--headless", "--dt", "1e-50", "--seconds", "0.1"}, "--dt"},
        {{"--headless", "--dt", "1e-40"}, "--dt"},
        {{"--dt", "0x1p-3"}, "--dt"},
        {{"--dt", " 0.1"}, "--dt"},
        {{"--dt", "0.1 "}, "--dt"},
        {{"--dt", "+0.1"}, "--dt"},
        {{"--seconds", "inf"}, "--seconds"},
        {{"--safe-area", "0x0,0,10,10"}, "--safe-area"},
        {{"--headless", "--seconds", "1e300"}, "2147483647 frames"},
        {{"--headless", "--dt", "0.001", "--seconds", "3e6"}, "2147483647 frames"},
        {{"--offscreen", "--frames", "5", "--screenshot", "s.png", "--screenshot-frame", "6"}, "--frames 5"},
        {{"--log-level", "debug"}, "--log-level"},
        {{"--log-level"}, "--log-level needs a value"},
        {{"--autoplay", "win"}, "--autoplay"},
        {{"--autoplay"}, "--autoplay needs a value"},
        {{"--autoplay", "match", "--plays", "0"}, "--plays"},
        {{"--autoplay", "match", "--plays", "2.5"}, "--plays"},
        {{"--plays", "3"}, "--autoplay"},
        {{"--autoplay", "idle", "--input", "in.jsonl"}, "exclude"},
    };
    for (const Case& c : cases) {
        // A new string for each case, so text left by the case before cannot satisfy the check.
        std::string error;
        EXPECT_FALSE(CommandLine::Parse(c.args, error)) << c.args.front();
        EXPECT_NE(error.find(c.mention), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line only: " << error;
    }
}

// This test looks for --offscreen in the refusal and the table above looks for --headless, so the
// message has to offer both.
TEST(CommandLine, TakesThePlatformOffScreenButNotInAWindow) {
    std::string error;
    auto o = CommandLine::Parse({"--offscreen", "--platform", "ios"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->platform, RuntimePlatform::IOS);
    EXPECT_FALSE(CommandLine::Parse({"--platform", "ios"}, error));
    EXPECT_NE(error.find("--offscreen"), std::string::npos) << error;
}

// The frame count is derived only when neither --frames nor --seconds sets the length: a shot at
// frame 150 gives 150 frames, and a shot without a frame number gives 1. With --seconds the count
// stays empty, so that the time decides.
TEST(CommandLine, AnOffscreenScreenshotRunEndsAfterItsShotUnlessTheRunsLengthIsGiven) {
    struct Case {
        std::vector<std::string> args;
        std::optional<int32_t> frames;
    };
    const Case cases[] = {
        {{"--offscreen", "--screenshot", "s.png", "--screenshot-frame", "150"}, 150},
        {{"--offscreen", "--screenshot", "s.png"}, 1},
        {{"--offscreen", "--screenshot", "s.png", "--screenshot-frame", "3", "--frames", "9"}, 9},
        {{"--offscreen", "--screenshot", "s.png", "--screenshot-frame", "3", "--seconds", "2"}, std::nullopt},
        // A window keeps running after its shot: someone is watching it.
        {{"--screenshot", "s.png", "--screenshot-frame", "3"}, std::nullopt},
    };
    for (const Case& c : cases) {
        std::string error;
        auto o = CommandLine::Parse(c.args, error);
        ASSERT_TRUE(o) << error;
        EXPECT_EQ(o->frames, c.frames) << c.args.back();
    }
}

TEST(CommandLine, ReadsTheLogLevelWithWarningByDefault) {
    std::string error;
    EXPECT_EQ(CommandLine::Parse({}, error)->logLevel, LogLevel::Warning);
    // The default is in the list too: naming it outright must be as valid as leaving the option
    // out.
    for (const auto& [name, level] :
         {std::pair{"message", LogLevel::Message}, std::pair{"warning", LogLevel::Warning},
          std::pair{"error", LogLevel::Error}}) {
        auto o = CommandLine::Parse({"--log-level", name}, error);
        ASSERT_TRUE(o) << error;
        EXPECT_EQ(o->logLevel, level);
    }
}

TEST(CommandLine, HelpGivesEveryOptionALineWithItsDefaultThenTheScenes) {
    const std::string help = CommandLine::Help({"Logo", "Empty"});
    std::vector<std::string> lines;
    // Splits the text at its newlines. Help has to end with one: without it find returns npos, end
    // + 1 wraps round to 0 and the loop starts over.
    for (size_t at = 0; at < help.size();) {
        const size_t end = help.find('\n', at);
        lines.push_back(help.substr(at, end - at));
        at = end + 1;
    }
    for (const char* option :
         {"--scene", "--headless", "--offscreen", "--frames", "--seconds", "--dt", "--seed", "--screen",
          "--safe-area", "--platform", "--lang", "--data-dir", "--resources", "--input", "--trace",
          "--screenshot", "--screenshot-frame", "--log-level"}) {
        int found = 0;
        for (const std::string& line : lines) {
            // rfind from position 0 matches only at the start of the line. The space after the
            // name keeps --screen from matching the line of --screenshot, and --screenshot that of
            // --screenshot-frame.
            if (line.rfind(std::string("  ") + option + " ", 0) != 0) continue;
            ++found;
            EXPECT_NE(line.find("(default: "), std::string::npos) << line;
        }
        EXPECT_EQ(found, 1) << option;
    }
    EXPECT_EQ(lines.back(), "scenes: Logo Empty");
}

TEST(CommandLine, PathsThatCannotBeUsedAreRefusedWithTheirNameAndTheReason) {
    struct Case {
        void (*set)(EngineOptions&);
        std::string mention;
    };
    // The cases count on a POSIX file system: /tmp is a folder, /no-such-folder is absent, and
    // /dev/null is a device, so no folder can be made below it.
    const Case cases[] = {
        {[](EngineOptions& o) { o.traceFile = "/no-such-folder/t.jsonl"; },
         "'/no-such-folder/t.jsonl': No such file"},
        {[](EngineOptions& o) { o.traceFile = "/tmp"; }, "'/tmp': it is a folder"},
        {[](EngineOptions& o) { o.inputFile = "/tmp"; }, "--input: cannot read '/tmp': it is a folder"},
        {[](EngineOptions& o) { o.inputFile = "/no-such-folder/in.jsonl"; }, "No such file"},
        {[](EngineOptions& o) { o.screenshotFile = "/no-such-folder/s.png"; }, "--screenshot"},
        {[](EngineOptions& o) { o.dataDir = "/dev/null/data"; }, "--data-dir"},
    };
    for (const Case& c : cases) {
        // Each case starts from default options and spoils one path, so the refusal can only come
        // from that path.
        EngineOptions o;
        c.set(o);
        std::string error;
        EXPECT_FALSE(CommandLine::CheckPaths(o, error)) << c.mention;
        EXPECT_NE(error.find(c.mention), std::string::npos) << error;
    }
    // Untouched options must pass, or the refusals above would prove nothing about the paths they
    // set.
    std::string error;
    EXPECT_TRUE(CommandLine::CheckPaths(EngineOptions{}, error)) << error;
}

}  // namespace
}  // namespace Platform
