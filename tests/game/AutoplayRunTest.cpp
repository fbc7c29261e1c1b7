// The game executable played by its own autoplay, as outside tests run it: the exit status and
// the trace of every play.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// One play of the trace: from a load of the game scene to the next.
struct PlayTrace {
    // Names in the order the trace reports them; the tests compare the whole list, so a repeated
    // or skipped step fails them.
    std::vector<std::string> sequences;
    std::vector<json> finished;  // game-finished reports
    std::vector<json> compares;
    int picks = 0;
    double gameAt = -1.0;  // game time the play entered Game
    // Stays -1 when the play has no drop; a later drop overwrites an earlier one.
    double dropAt = -1.0;
    double timeoutAt = -1.0;
};

// One run of the executable. Events and errors cover the whole trace, while plays begin with the
// first load of the Game scene, so a run that doesn't reach it still has its errors counted.
struct RunTrace {
    int exitCode = -1;
    std::vector<json> events;
    std::vector<PlayTrace> plays;
    int errors = 0;
};

// Gives each test its own temporary directory for trace, game data and stderr, so nothing saved by
// one test reaches another.
class AutoplayRun : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "cupidora-autoplay-XXXXXX").string();
        // mkdtemp replaces the X's in place, hence the writable string; m_dir takes the name only
        // once the directory exists.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        // The error_code overload reports a failed removal without throwing, so cleanup can't fail
        // a test.
        fs::remove_all(m_dir, ignored);
    }

    // Runs the game to its end through the shell, then sorts its trace into plays. Every argument
    // is wrapped in single quotes, so it must not contain one itself.
    [[nodiscard]] RunTrace Autoplay(const std::vector<std::string>& args) const {
        const fs::path trace = m_dir / "trace.jsonl";
        std::string command = std::string("'") + CUPIDORA_EXE + "' --trace '" + trace.string() +
                              "' --data-dir '" + (m_dir / "data").string() + "'";
        for (const auto& a : args) command += " '" + a + "'";
        command += " >/dev/null 2>'" + (m_dir / "stderr.txt").string() + "'";
        const int status = std::system(command.c_str());
        RunTrace run;
        // The exit code stays -1 when the shell couldn't be started or didn't exit normally, which
        // no expected status equals.
        if (status != -1 && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
        std::ifstream in(trace);
        for (std::string line; std::getline(in, line);) {
            // With exceptions off, a malformed line comes back as a discarded value; it is
            // recorded as a failure and the remaining lines are still read.
            json e = json::parse(line, nullptr, false);
            if (e.is_discarded()) {
                ADD_FAILURE() << "not JSON: " << line;
                continue;
            }
            const std::string type = e.value("type", "");
            const double t = e.value("t", 0.0);
            // This must precede the block below, so that the events that follow a load go to the
            // new play and not to the one before.
            if (type == "scene" && e.value("name", "") == "Game") run.plays.emplace_back();
            if (type == "log" && e.value("level", "") == "error") ++run.errors;
            if (!run.plays.empty()) {
                PlayTrace& p = run.plays.back();
                if (type == "sequence") {
                    p.sequences.push_back(e.value("name", ""));
                    if (p.sequences.back() == "Game") p.gameAt = t;
                    if (p.sequences.back() == "Timeout") p.timeoutAt = t;
                }
                if (type == "analytics" && e.value("event", "") == "game_finished") p.finished.push_back(e);
                if (type == "compare") p.compares.push_back(e);
                if (type == "pick") ++p.picks;
                if (type == "drop") p.dropAt = t;
            }
            // The move comes last because the play's lists above copy from the event.
            run.events.push_back(std::move(e));
        }
        return run;
    }

private:
    fs::path m_dir;
};

constexpr double kFrame = 1.0 / 60.0;

// The assertion returns from this helper alone, which keeps back() off an empty list; the calling
// test carries on.
void ExpectExitLast(const RunTrace& run) {
    ASSERT_FALSE(run.events.empty());
    EXPECT_EQ(run.events.back().value("type", ""), "exit") << run.events.back().dump();
}

TEST_F(AutoplayRun, MatchWinsEveryPlayWithTheClockAtTheDropAsItsScore) {
    const RunTrace run =
        Autoplay({"--headless", "--scene", "Game", "--autoplay", "match", "--plays", "3", "--seed", "11"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors, 0);
    ExpectExitLast(run);
    ASSERT_EQ(run.plays.size(), 3u);
    for (const PlayTrace& p : run.plays) {
        EXPECT_EQ(p.sequences,
                  (std::vector<std::string>{"Start", "Load", "Ready", "Game", "Check", "Result"}));
        ASSERT_EQ(p.finished.size(), 1u);
        // The default is the losing value, so a report without the field fails too.
        EXPECT_EQ(p.finished[0].value("level_complete", false), true);
        ASSERT_GE(p.dropAt, p.gameAt);
        // The clock ran from 40 in every frame of Game up to the drop.
        const double clock = 40.0 - (p.dropAt - p.gameAt);
        // For example, entering Game at 12.0 and dropping at 15.5 leaves 36.5 on the clock. The
        // tolerance is one frame plus a little for rounding.
        EXPECT_NEAR(p.finished[0].value("score", -1.0), clock, kFrame + 1e-3);
        EXPECT_EQ(p.compares.size(), 3u);
    }
}

TEST_F(AutoplayRun, MismatchEndsEveryPlayInTimeoutAfterAllThreeComparisons) {
    const RunTrace run =
        Autoplay({"--headless", "--scene", "Game", "--autoplay", "mismatch", "--plays", "3", "--seed", "12"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors, 0);
    ExpectExitLast(run);
    ASSERT_EQ(run.plays.size(), 3u);
    for (const PlayTrace& p : run.plays) {
        EXPECT_EQ(p.sequences,
                  (std::vector<std::string>{"Start", "Load", "Ready", "Game", "Check", "Timeout"}));
        // All three comparisons must be in the trace even when an early one fails.
        ASSERT_EQ(p.compares.size(), 3u);
        int matches = 0;
        for (const json& c : p.compares) matches += c.value("match", false) ? 1 : 0;
        // Three matches would make the suitor a right one, so at least one has to fail.
        EXPECT_LE(matches, 2);
        ASSERT_EQ(p.finished.size(), 1u);
        // Here the default is true, so a missing field can't pass for a lost play.
        EXPECT_EQ(p.finished[0].value("level_complete", true), false);
    }
}

TEST_F(AutoplayRun, IdleLetsTheClockRunOutWithNoReport) {
    const RunTrace run = Autoplay({"--headless", "--scene", "Game", "--autoplay", "idle", "--seed", "13"});
    EXPECT_EQ(run.exitCode, 0);
    ExpectExitLast(run);
    ASSERT_EQ(run.plays.size(), 1u);
    const PlayTrace& p = run.plays[0];
    EXPECT_EQ(p.sequences, (std::vector<std::string>{"Start", "Load", "Ready", "Game", "Timeout"}));
    // A play that times out without a drop sends no game_finished event, unlike a mismatch, which
    // also ends in Timeout.
    EXPECT_TRUE(p.finished.empty());
    EXPECT_EQ(p.picks, 0);
    // 40 seconds down to 0, and the time-out on the next frame.
    EXPECT_NEAR(p.timeoutAt - p.gameAt, 40.0 + kFrame, kFrame + 1e-3);
}

// Random plays may end either way, so the test checks the count, the errors and the exit, not the
// sequences.
TEST_F(AutoplayRun, RandomPlaysOnToTheEndWithoutAnError) {
    const RunTrace run = Autoplay({"--headless", "--scene", "Game", "--autoplay", "random", "--plays", "20",
                                   "--seed", "3", "--platform", "android"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors, 0);
    ExpectExitLast(run);
    EXPECT_EQ(run.plays.size(), 20u);
}

TEST_F(AutoplayRun, AStartFromTheLogoReachesThePlay) {
    const RunTrace run = Autoplay({"--headless", "--autoplay", "match", "--seed", "14"});
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.plays.size(), 1u);
    // Without --scene the run passes through other scenes first; their events belong to no play,
    // so this list starts at the Game scene.
    EXPECT_EQ(run.plays[0].sequences.back(), "Result");
}

TEST_F(AutoplayRun, ASceneWithoutAPlayEndsWithAnErrorInsteadOfRunningForever) {
    const RunTrace run = Autoplay({"--headless", "--scene", "Empty", "--autoplay", "match"});
    EXPECT_EQ(run.exitCode, 1);
    // The bot gives up on a standing play with one error and status 1; without that the call in
    // Autoplay would not return.
    EXPECT_EQ(run.errors, 1);
    ExpectExitLast(run);
}

}  // namespace
