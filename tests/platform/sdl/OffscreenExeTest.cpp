// The game executable drawing: off-screen, and in a window on a virtual X display when Xvfb is
// installed. (Named Offscreen* so the sanitizer run treats it as drawing through Mesa.)

#include "support/ExeRunner.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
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

// SIGHUP is what a closed terminal sends.
TEST_F(OffscreenExe, SigtermAndSighupEndAnOffscreenRunAsAQuit) {
    for (int signal : {SIGTERM, SIGHUP}) {
        const fs::path trace = File("trace-" + std::to_string(signal) + ".jsonl");
        const pid_t pid = Start({"--offscreen", "--scene", "Boot", "--trace", trace.string()}, kOffscreenEnv);
        ASSERT_TRUE(WaitForLine(pid, trace, R"("type":"scene")")) << signal;
        ::kill(pid, signal);
        const ExeResult run = Wait(pid);
        EXPECT_EQ(run.exitCode, 0) << signal;
        EXPECT_EQ(run.signal, 0) << signal;
        const std::vector<std::string> lines = ReadLines(trace);
        ASSERT_FALSE(lines.empty()) << signal;
        EXPECT_NE(lines.back().find(R"("type":"exit")"), std::string::npos) << lines.back();
    }
}

// A trace into a pipe whose reader has gone (`--trace /dev/stdout | head -1`) is a trace that
// cannot be written: said once, status 1, never an end by SIGPIPE without a word. (With seed 1
// the waypoint test's actor logs a line every frame, so the trace is written every frame.)
TEST_F(OffscreenExe, ATraceIntoAPipeWithNoReaderEndsTheRunWithAFailure) {
    const fs::path pipe = File("trace.fifo");
    const ExeResult run = RunUntilThePipeHasNoReader(
        pipe, {"--offscreen", "--scene", "WaypointTest", "--seed", "1", "--trace", pipe.string()},
        kOffscreenEnv);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_EQ(run.stderrLines.size(), 1u);
    EXPECT_NE(run.stderrLines[0].find("Cannot write the trace file '" + pipe.string() + "': Broken pipe"),
              std::string::npos)
        << run.stderrLines[0];
}

// A screenshot that cannot be written whole (a full disk; here the full device and a file-size
// limit) says why, leaves no partial file behind, and the run, which goes on as it would have,
// ends with status 1, where it once left an empty PNG, logged it as written and ended with 0.
TEST_F(OffscreenExe, AScreenshotThatCannotBeWrittenEndsTheRunWithAFailure) {
    const fs::path shot = File("shot.png");
    const fs::path trace = File("trace.jsonl");
    struct Case {
        std::string file;
        std::vector<std::string> prefix;
        std::vector<std::string> more;
        std::string reason;
    };
    // The limit's signal ignored, so that the write fails as a full disk's does; no trace, which
    // would meet the limit too.
    const std::vector<std::string> oneKilobyte = {"bash", "-c", "trap '' XFSZ; ulimit -f 1; exec \"$@\"",
                                                  "bash"};
    const Case cases[] = {
        {"/dev/full", {}, {"--frames", "40", "--trace", trace.string()}, "No space left on device"},
        {shot.string(), oneKilobyte, {}, "File too large"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--offscreen",  "--scene",     "Logo",
                                         "--screenshot", c.file,        "--screenshot-frame",
                                         "30",           "--log-level", "message"};
        args.insert(args.end(), c.more.begin(), c.more.end());
        const ExeResult run = Wait(Start(args, kOffscreenEnv, c.prefix));
        EXPECT_EQ(run.exitCode, 1) << c.file;
        int errors = 0;
        for (const auto& line : run.stderrLines) {
            EXPECT_EQ(line.find("written to"), std::string::npos) << line;
            errors += line.find("[error] Screenshot '" + c.file + "' could not be written: " + c.reason) !=
                      std::string::npos;
        }
        EXPECT_EQ(errors, 1) << c.file;
    }
    EXPECT_FALSE(fs::exists(shot));
    struct stat device {};
    ASSERT_EQ(::stat("/dev/full", &device), 0);
    EXPECT_TRUE(S_ISCHR(device.st_mode)) << "the device is left where it was";
    const std::vector<std::string> lines = ReadLines(trace);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find(R"("type":"exit","frame":40)"), std::string::npos)
        << "the run went on to its end: " << lines.back();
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

// A virtual X display of its own, for as long as the test runs; what the server says goes to
// its log file.
class Xvfb {
public:
    explicit Xvfb(const fs::path& log) : m_log(log) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(fds[0]);
            const int null = ::open("/dev/null", O_WRONLY);
            const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(out < 0 ? null : out, STDERR_FILENO);
            const std::string fd = std::to_string(fds[1]);
            // It must not reset when one run's connection closes, or the next run finds no display.
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
                     "tcp", "-noreset", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        // Once it accepts clients the server writes its display number and then, in a write of its
        // own, a newline; it dies if the pipe is closed before the newline is in. Nothing comes
        // when it fails.
        std::string number;
        char c = 0;
        while (m_pid > 0 && number.size() < 16) {
            const ssize_t n = ::read(fds[0], &c, 1);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0 || c == '\n') break;
            number += c;
        }
        ::close(fds[0]);
        if (c == '\n' && !number.empty()) m_display = ":" + number;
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
    [[nodiscard]] std::string Said() const {
        std::string said;
        for (const auto& line : ReadLines(m_log)) said += "\n" + line;
        return said;
    }

private:
    fs::path m_log;
    pid_t m_pid = -1;
    std::string m_display;
};

class OffscreenXvfbWindow : public TestSupport::ExeTest {
protected:
    void SetUp() override {
        TestSupport::ExeTest::SetUp();
        if (!TestSupport::OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
        m_xvfb = std::make_unique<Xvfb>(File("xvfb.log"));
        ASSERT_FALSE(m_xvfb->display().empty()) << "Xvfb did not start:" << m_xvfb->Said();
        m_env = {"DISPLAY=" + m_xvfb->display(), "-WAYLAND_DISPLAY", "-SDL_VIDEODRIVER",
                 "SDL_AUDIODRIVER=dummy"};
    }
    // A run that must draw in a window on the display: one that falls back to off-screen (and
    // says so) fails, with what the game and the server said.
    ExeResult RunOnTheDisplay(const std::vector<std::string>& args, const std::vector<std::string>& env) {
        const ExeResult run = Run(args, env);
        for (const auto& line : run.stderrLines) {
            if (line.find("no display found") != std::string::npos) {
                ADD_FAILURE() << "the run did not reach the display " << m_xvfb->display() << ":" << Said(run)
                              << "\nXvfb said:" << m_xvfb->Said();
                break;
            }
        }
        return run;
    }
    static std::string Said(const ExeResult& run) {
        std::string said;
        for (const auto& line : run.stderrLines) said += "\n" + line;
        return said;
    }

    std::unique_ptr<Xvfb> m_xvfb;
    std::vector<std::string> m_env;
};

TEST_F(OffscreenXvfbWindow, TheBootMenuKeepsItsMemory) {
    const std::vector<std::string> env = MemoryEnv(m_env);
    const ExeResult shortRun = RunOnTheDisplay({"--scene", "Boot", "--frames", "60"}, env);
    const ExeResult longRun = RunOnTheDisplay({"--scene", "Boot", "--frames", "400"}, env);
    ASSERT_EQ(shortRun.exitCode, 0) << Said(shortRun);
    ASSERT_EQ(longRun.exitCode, 0) << Said(longRun);
    EXPECT_LT(longRun.maxResidentKb - shortRun.maxResidentKb, kMaxGrowthKb)
        << shortRun.maxResidentKb << " KB after 60 frames, " << longRun.maxResidentKb << " KB after 400";
}

TEST_F(OffscreenXvfbWindow, ATraceIntoAPipeWithNoReaderEndsTheRunWithAFailure) {
    const fs::path pipe = File("trace.fifo");
    const ExeResult run = RunUntilThePipeHasNoReader(
        pipe, {"--scene", "WaypointTest", "--seed", "1", "--trace", pipe.string()}, m_env);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitCode, 1) << Said(run);
    int said = 0;
    for (const auto& line : run.stderrLines)
        said += line.find("': Broken pipe; the run ends") != std::string::npos;
    EXPECT_EQ(said, 1) << Said(run);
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
