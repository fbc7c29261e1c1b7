// The game executable drawing: off-screen, and in a window on a virtual X display when Xvfb is
// installed. (Named Offscreen* so the sanitizer run treats it as drawing through Mesa.)

#include "support/ExeRunner.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using TestSupport::ExeResult;
using TestSupport::ReadLines;

// Whatever the test runner's shell has, the game gets SDL's off-screen driver and no sound card.
const std::vector<std::string> kOffscreenEnv = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};

// Resident memory of a whole run, with the address sanitizer's quarantine of freed blocks off so
// that only memory still in use counts (no effect on a build without it).
std::vector<std::string> MemoryEnv(const std::vector<std::string>& base) {
    std::vector<std::string> env = base;
    const char* asan = std::getenv("ASAN_OPTIONS");
    env.push_back(std::string("ASAN_OPTIONS=") + (asan != nullptr ? std::string(asan) + ":" : "") +
                  "quarantine_size_mb=0:thread_local_quarantine_size_kb=0");
    return env;
}

// Frames that were never handed to the driver piled up in Mesa's queue: 150 MB more after 900
// more frames of the boot menu. Handed over, the run keeps the memory it had.
constexpr long kMaxGrowthKb = 50 * 1024;

class OffscreenExe : public TestSupport::ExeTest {};

TEST_F(OffscreenExe, TheReadmesScreenshotExampleWritesItsPngAndEnds) {
    const fs::path shot = File("logo.png");
    const fs::path trace = File("trace.jsonl");
    const ExeResult run = Run({"--offscreen", "--scene", "Logo", "--screenshot", shot.string(),
                               "--screenshot-frame", "150", "--trace", trace.string()},
                              kOffscreenEnv);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(fs::exists(shot));
    EXPECT_GT(fs::file_size(shot), 0u);
    const std::vector<std::string> lines = ReadLines(trace);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find(R"("type":"exit","frame":150)"), std::string::npos) << lines.back();
}

TEST_F(OffscreenExe, TheGivenFrameTimeIsTheStep) {
    const fs::path trace = File("trace.jsonl");
    const ExeResult run =
        Run({"--offscreen", "--scene", "Empty", "--dt", "0.25", "--frames", "2", "--trace", trace.string()},
            kOffscreenEnv);
    EXPECT_EQ(run.exitCode, 0);
    const std::vector<std::string> lines = ReadLines(trace);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find(R"("frame":2,"t":0.5,)"), std::string::npos) << lines.back();
}

TEST_F(OffscreenExe, WithoutADisplayAWindowRunSaysItRunsOffScreen) {
    const ExeResult run = Run({"--scene", "Empty", "--frames", "3"},
                              {"-DISPLAY", "-WAYLAND_DISPLAY", "-SDL_VIDEODRIVER", "SDL_AUDIODRIVER=dummy"});
    EXPECT_EQ(run.exitCode, 0);
    int said = 0;
    for (const auto& line : run.stderrLines) {
        said +=
            line.find("no display found: running off-screen; use --offscreen to say so, or set DISPLAY") !=
            std::string::npos;
    }
    EXPECT_EQ(said, 1);
}

TEST_F(OffscreenExe, SigtermEndsAnOffscreenRunAsAQuit) {
    const fs::path trace = File("trace.jsonl");
    const pid_t pid = Start({"--offscreen", "--scene", "Boot", "--trace", trace.string()}, kOffscreenEnv);
    ASSERT_TRUE(WaitForLine(pid, trace, R"("type":"scene")"));
    ::kill(pid, SIGTERM);
    const ExeResult run = Wait(pid);
    EXPECT_EQ(run.exitCode, 0);
    const std::vector<std::string> lines = ReadLines(trace);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find(R"("type":"exit")"), std::string::npos) << lines.back();
}

TEST_F(OffscreenExe, TheBootMenuKeepsItsMemoryOverAThousandFrames) {
    const std::vector<std::string> env = MemoryEnv(kOffscreenEnv);
    const ExeResult shortRun = Run({"--offscreen", "--scene", "Boot", "--frames", "100"}, env);
    const ExeResult longRun = Run({"--offscreen", "--scene", "Boot", "--frames", "1000"}, env);
    ASSERT_EQ(shortRun.exitCode, 0);
    ASSERT_EQ(longRun.exitCode, 0);
    EXPECT_LT(longRun.maxResidentKb - shortRun.maxResidentKb, kMaxGrowthKb)
        << shortRun.maxResidentKb << " KB after 100 frames, " << longRun.maxResidentKb << " KB after 1000";
}

// A virtual X display of its own, for as long as the test runs.
class Xvfb {
public:
    Xvfb() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(fds[0]);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
                     "tcp", "-noreset", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        // Xvfb writes the display number once it accepts clients; nothing when it fails. It must not
        // reset when one run's connection closes, or the next run may find no display.
        char buffer[16] = {};
        const ssize_t n = m_pid > 0 ? ::read(fds[0], buffer, sizeof buffer - 1) : 0;
        ::close(fds[0]);
        if (n > 0) m_display = ":" + std::string(buffer, static_cast<size_t>(n - (buffer[n - 1] == '\n')));
    }
    ~Xvfb() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
    }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;
    [[nodiscard]] const std::string& display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

class OffscreenXvfbWindow : public TestSupport::ExeTest {
protected:
    void SetUp() override {
        TestSupport::ExeTest::SetUp();
        if (!TestSupport::OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
        m_xvfb = std::make_unique<Xvfb>();
        if (m_xvfb->display().empty()) GTEST_SKIP() << "Xvfb did not start";
        m_env = {"DISPLAY=" + m_xvfb->display(), "-WAYLAND_DISPLAY", "-SDL_VIDEODRIVER",
                 "SDL_AUDIODRIVER=dummy"};
    }
    // A run that drew in a window on the display. On a loaded machine SDL may now and then fail
    // to reach a fresh server and fall back to off-screen (saying so); such a run is tried again.
    ExeResult RunOnTheDisplay(const std::vector<std::string>& args, const std::vector<std::string>& env) {
        constexpr int kAttempts = 5;
        ExeResult run;
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            // A busy server gets a little longer each time.
            if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(250 * attempt));
            run = Run(args, env);
            bool fellBack = false;
            for (const auto& line : run.stderrLines)
                fellBack = fellBack || line.find("no display found") != std::string::npos;
            if (!fellBack) return run;
        }
        std::string said;
        for (const auto& line : run.stderrLines) said += "\n" + line;
        ADD_FAILURE() << "no run reached the display " << m_xvfb->display() << ":" << said;
        return run;
    }

    std::unique_ptr<Xvfb> m_xvfb;
    std::vector<std::string> m_env;
};

TEST_F(OffscreenXvfbWindow, TheBootMenuKeepsItsMemory) {
    const std::vector<std::string> env = MemoryEnv(m_env);
    const ExeResult shortRun = RunOnTheDisplay({"--scene", "Boot", "--frames", "60"}, env);
    const ExeResult longRun = RunOnTheDisplay({"--scene", "Boot", "--frames", "400"}, env);
    ASSERT_EQ(shortRun.exitCode, 0);
    ASSERT_EQ(longRun.exitCode, 0);
    EXPECT_LT(longRun.maxResidentKb - shortRun.maxResidentKb, kMaxGrowthKb)
        << shortRun.maxResidentKb << " KB after 60 frames, " << longRun.maxResidentKb << " KB after 400";
}

TEST_F(OffscreenXvfbWindow, SigintEndsAWindowRunAsAQuit) {
    const fs::path trace = File("trace.jsonl");
    const pid_t pid = Start({"--scene", "Boot", "--trace", trace.string()}, m_env);
    ASSERT_TRUE(WaitForLine(pid, trace, R"("type":"scene")"));
    ::kill(pid, SIGINT);
    const ExeResult run = Wait(pid);
    EXPECT_EQ(run.exitCode, 0);
    const std::vector<std::string> lines = ReadLines(trace);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find(R"("type":"exit")"), std::string::npos) << lines.back();
}

}  // namespace
