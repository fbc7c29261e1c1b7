// A run's recording as a bug report: the input of twenty random autoplay plays, written with
// --record, replayed with --input, gives the very same trace.

#include "support/ExeRunner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TestSupport::ExeResult;
using TestSupport::ReadLines;

class AutoplayRecord : public TestSupport::ExeTest {};

TEST_F(AutoplayRecord, TwentyRandomPlaysReplayLineForLine) {
    // A phone reads touches, a desktop the mouse: the bot's pointer takes either road.
    for (const char* platform : {"desktop", "android"}) {
        SCOPED_TRACE(platform);
        const std::vector<std::string> common = {"--headless", "--platform", platform,  "--scene",
                                                 "Game",       "--seed",     "20",      "--dt",
                                                 "0.02",       "--screen",   "720x1280"};
        std::vector<std::string> played = common;
        const std::string recording = File(std::string(platform) + ".input.jsonl").string();
        const std::string liveTrace = File(std::string(platform) + ".live.jsonl").string();
        played.insert(played.end(),
                      {"--autoplay", "random", "--plays", "20", "--record", recording, "--trace", liveTrace});
        const ExeResult live = Run(played);
        ASSERT_EQ(live.exitCode, 0);

        std::vector<std::string> replay = common;
        const std::string replayTrace = File(std::string(platform) + ".replay.jsonl").string();
        replay.insert(replay.end(), {"--input", recording, "--trace", replayTrace});
        const ExeResult again = Run(replay);
        ASSERT_EQ(again.exitCode, 0);

        const std::vector<std::string> a = ReadLines(liveTrace);
        const std::vector<std::string> b = ReadLines(replayTrace);
        int finished = 0;
        for (const std::string& line : a) finished += line.find("game_finished") != std::string::npos;
        EXPECT_GE(finished, 10) << "the bot played";
        EXPECT_GT(ReadLines(recording).size(), 100u);
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(b[i], a[i]) << "trace line " << i + 1;
    }
}

}  // namespace
