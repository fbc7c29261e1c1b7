// Runs the built game executable the way outside tests do: options in, exit status, stderr and
// trace file out.

#include "support/ExeRunner.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using TestSupport::ReadLines;
using RunResult = TestSupport::ExeResult;

// Adds nothing to the shared fixture; it gives these tests their suite name, while running the
// program and handling its files come from the base class.
class CupidoraExeTest : public TestSupport::ExeTest {};

TEST_F(CupidoraExeTest, HeadlessRunWritesASceneLineAndEndsWithTheExitLine) {
    const fs::path trace = File("trace.jsonl");
    const RunResult run =
        Run({"--headless", "--scene", "Empty", "--frames", "10", "--trace", trace.string()});
    EXPECT_EQ(run.exitCode, 0);
    const std::vector<std::string> lines = ReadLines(trace);
    ASSERT_FALSE(lines.empty());
    int sceneLines = 0;
    // Matching from the start of the line means "type" has to stay the first key that the trace
    // writes.
    for (const auto& line : lines) sceneLines += line.starts_with(R"({"type":"scene")") ? 1 : 0;
    EXPECT_EQ(sceneLines, 1);
    EXPECT_NE(lines.front().find(R"("name":"Empty")"), std::string::npos) << lines.front();
    EXPECT_NE(lines.back().find(R"("type":"exit")"), std::string::npos) << lines.back();
    EXPECT_NE(lines.back().find(R"("frames":10)"), std::string::npos) << lines.back();
}

TEST_F(CupidoraExeTest, TheCatalogueTracesEveryCopyOfItsTemplate) {
    const fs::path trace = File("trace.jsonl");
    const RunResult run =
        Run({"--headless", "--scene", "Catalogue", "--frames", "2", "--trace", trace.string()});
    EXPECT_EQ(run.exitCode, 0);
    int copies = 0;
    int errors = 0;
    // One pass over the trace gives both counts. The template name is looked for anywhere in the
    // line, so its place among the keys does not matter.
    for (const auto& line : ReadLines(trace)) {
        copies += line.starts_with(R"({"type":"instantiate")") &&
                          line.find(R"("template":"CatalogueActor")") != std::string::npos
                      ? 1
                      : 0;
        errors += line.find(R"("level":"error")") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(copies, 1739);
    // Checked apart from the exit status, so that an error logged while the scene is built also
    // fails the test.
    EXPECT_EQ(errors, 0);
}

TEST_F(CupidoraExeTest, UnknownOptionExitsTwoWithOneLineNamingIt) {
    const RunResult run = Run({"--no-such-option"});
    EXPECT_EQ(run.exitCode, 2);
    // An ASSERT, because the next line reads element 0 and would run past the end of an empty
    // list. The same holds for the other checks of this size.
    ASSERT_EQ(run.stderrLines.size(), 1u);
    EXPECT_NE(run.stderrLines[0].find("--no-such-option"), std::string::npos) << run.stderrLines[0];
}

TEST_F(CupidoraExeTest, InputScriptWithABadLineExitsTwo) {
    // The first line is valid, so the error has to count lines from 1 and name the one that
    // failed, not merely the file.
    const fs::path input =
        WriteLines("input.jsonl", {R"({"frame":1,"focus":false})",
                                   R"({"frame":2,"touch":{"finger":0,"phase":"sideways","x":1,"y":2}})"});
    const RunResult run = Run({"--headless", "--scene", "Empty", "--frames", "5", "--input", input.string()});
    EXPECT_EQ(run.exitCode, 2);
    ASSERT_EQ(run.stderrLines.size(), 1u);
    EXPECT_NE(run.stderrLines[0].find("line 2"), std::string::npos) << run.stderrLines[0];
}

TEST_F(CupidoraExeTest, AValidInputScriptRuns) {
    const fs::path input =
        WriteLines("input.jsonl", {R"({"frame":2,"touch":{"finger":0,"phase":"began","x":360,"y":900}})",
                                   R"({"frame":3,"quit":true})"});
    const fs::path trace = File("trace.jsonl");
    // The limit of 50 frames is far beyond the scripted quit, so the two cannot be confused, and
    // the run still ends if the quit is ignored.
    const RunResult run = Run({"--headless", "--scene", "Empty", "--frames", "50", "--input", input.string(),
                               "--trace", trace.string()});
    EXPECT_EQ(run.exitCode, 0);
    const std::vector<std::string> lines = ReadLines(trace);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find(R"("frames":3)"), std::string::npos)
        << "the quit line ends the run: " << lines.back();
}

// Every bad command line ends with status 2 and one line on stderr that says what is wrong,
// before a frame runs.
TEST_F(CupidoraExeTest, BadCommandLinesExitTwoWithOneLineSayingWhy) {
    // An ordinary file, used below where an option needs a folder.
    const std::string file = File("plain-file").string();
    { std::ofstream(file) << "x\n"; }
    // 1e300 is a well-formed JSON number, so the second line gets through parsing and has to be
    // refused for its size.
    const std::string outOfRange =
        WriteLines("out-of-range.jsonl",
                   {R"({"frame":1,"focus":true})", R"({"frame":2,"mouse":{"x":1e300,"y":1}})"})
            .string();
    // A pipe with no writer: opening it to read would wait for one for ever.
    const std::string fifo = File("script.fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::vector<std::string> args;
        // A piece of the expected message, long enough to show which check refused the arguments.
        // Where it stops short of the reason, as for /proc/x, the system's wording is left open.
        std::string mention;
    };
    // The --dt rows hold number parsing to plain decimal text: 1e-50 is below the smallest float,
    // and the C library's strtod would accept both the hexadecimal 0x1p-3 (0.125) and a leading
    // space. Frame 6 cannot be captured in a run of 5 frames. /dev/zero would be read without end,
    // and the pipe would block on opening, so the kind of file has to be checked before it is
    // opened for reading. The last two rows tell a missing folder from a path that is not a
    // folder.
    const Case cases[] = {
        {{"--frames", "0"}, "--frames"},
        {{"--headless", "--dt", "1e-50", "--seconds", "0.1"}, "--dt: '1e-50'"},
        {{"--headless", "--dt", "0x1p-3"}, "--dt: '0x1p-3'"},
        {{"--headless", "--dt", " 0.1"}, "--dt: ' 0.1'"},
        {{"--headless", "--seconds", "1e300"}, "--seconds"},
        {{"--headless", "--log-level", "loud"}, "--log-level"},
        {{"--platform", "android"}, "--platform"},
        {{"--headless", "--scene", "Nope"}, "'Nope' (the scenes: "},
        {{"--headless", "--trace", File("missing/t.jsonl").string()},
         "missing/t.jsonl': No such file or directory"},
        {{"--headless", "--trace", dir().string()}, "': it is a folder"},
        {{"--headless", "--trace", "/proc/x"}, "--trace: cannot write '/proc/x': "},
        {{"--headless", "--input", dir().string()}, "--input: cannot read '"},
        {{"--headless", "--input", File("missing.jsonl").string()},
         "missing.jsonl': No such file or directory"},
        {{"--headless", "--input", outOfRange}, "line 2: \"x\" is out of range"},
        {{"--headless", "--data-dir", file + "/data"}, "--data-dir: cannot make or write the folder"},
        {{"--offscreen", "--screenshot", dir().string()}, "--screenshot: cannot write '"},
        {{"--offscreen", "--screenshot", File("missing/s.png").string()}, "No such file or directory"},
        {{"--offscreen", "--frames", "5", "--screenshot", "s.png", "--screenshot-frame", "6"}, "--frames 5"},
        {{"--headless", "--record", File("no/such/folder/rec.jsonl").string()}, "--record"},
        {{"--headless", "--record", dir().string()}, "--record"},
        {{"--headless", "--input", "/dev/zero"},
         "--input: cannot read '/dev/zero': it is not a regular file"},
        {{"--headless", "--input", fifo}, "script.fifo': it is not a regular file"},
        {{"--headless", "--resources", File("no-resources").string()},
         "--resources: cannot read the folder '" + File("no-resources").string() +
             "': No such file or directory"},
        {{"--headless", "--resources", file},
         "--resources: cannot read the folder '" + file + "': it is not a folder"},
    };
    for (const Case& c : cases) {
        // The whole command line, put into the failure messages so that the failing row can be
        // recognised.
        std::string shown;
        for (const auto& a : c.args) shown += a + " ";
        const RunResult run = Run(c.args);
        EXPECT_EQ(run.exitCode, 2) << shown;
        ASSERT_EQ(run.stderrLines.size(), 1u) << shown;
        // Searching backwards from position 0 can match only at the start, so this is a test for a
        // prefix.
        EXPECT_EQ(run.stderrLines[0].rfind("cupidora: ", 0), 0u) << run.stderrLines[0];
        EXPECT_NE(run.stderrLines[0].find(c.mention), std::string::npos) << shown << "\n"
                                                                         << run.stderrLines[0];
    }
}

TEST_F(CupidoraExeTest, HelpPrintsALinePerOptionAndTheScenes) {
    const RunResult run = Run({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    // The run leaves its standard output in stdout.txt, in the same folder as the test's other
    // files.
    const std::vector<std::string> lines = ReadLines(File("stdout.txt"));
    // Only a lower bound, so adding an option does not break the test.
    ASSERT_GT(lines.size(), 15u);
    EXPECT_EQ(lines.back().rfind("scenes: ", 0), 0u) << lines.back();
    // The space in front keeps a scene whose name merely ends in Logo from matching.
    EXPECT_NE(lines.back().find(" Logo"), std::string::npos) << lines.back();
}

// A trace that cannot be written (a full disk) is said once and ends a run that would otherwise
// go on for ever, with a status that is not success.
TEST_F(CupidoraExeTest, ATraceWriteErrorIsSaidOnceAndEndsTheRunWithAFailure) {
    // On Linux /dev/full opens normally and fails each write with "no space left", so the error
    // appears while the run is under way and not when the options are checked. With no --frames,
    // nothing else ends the run.
    const RunResult run = Run({"--headless", "--scene", "Empty", "--trace", "/dev/full"});
    EXPECT_NE(run.exitCode, 0);
    // Zero means that the program exited by itself and was not killed by a signal.
    EXPECT_EQ(run.signal, 0);
    ASSERT_EQ(run.stderrLines.size(), 1u);
    EXPECT_NE(run.stderrLines[0].find("/dev/full"), std::string::npos) << run.stderrLines[0];
}

// A file named for two of the roles input script, record, trace and screenshot would be
// overwritten (the script by the trace) or shared: refused with status 2 before anything is
// written, whatever path names it the second time. Devices such as the null device clobber
// nothing and stay usable for any role.
TEST_F(CupidoraExeTest, AFileGivenTwoRolesIsRefusedBeforeAnythingIsWritten) {
    const std::string script = R"({"frame":3,"quit":true})";
    const std::string input = WriteLines("input.jsonl", {script}).string();
    const std::string link = File("link.jsonl").string();
    fs::create_symlink(input, link);
    // A second name for the same file, with no link to follow. Comparing resolved paths would miss
    // it; only the identity of the file itself gives it away.
    const std::string hardLink = File("hard.jsonl").string();
    fs::create_hard_link(input, hardLink);
    const std::string fresh = File("fresh.jsonl").string();
    // Spells the path of fresh.jsonl in another way. That file does not exist yet, so there is no
    // identity to compare and the paths themselves have to be resolved.
    const std::string freshElsewhere = (dir() / "." / "sub" / ".." / "fresh.jsonl").string();
    // The path above goes through "sub" and back, which the file system can follow only if the
    // folder exists.
    fs::create_directory(File("sub"));
    struct Case {
        std::vector<std::string> args;
        std::string mention;
    };
    // The message does not depend on the order of the options: a trace that clashes with the input
    // or the recording is reported as the same file as that other one, whether --trace comes first
    // or second.
    const Case cases[] = {
        {{"--headless", "--trace", input, "--input", input},
         "--trace '" + input + "' is the same file as --input"},
        {{"--headless", "--input", input, "--record", link},
         "--record '" + link + "' is the same file as --input"},
        {{"--headless", "--input", input, "--trace", hardLink},
         "--trace '" + hardLink + "' is the same file"},
        {{"--headless", "--trace", fresh, "--record", fresh},
         "--trace '" + fresh + "' is the same file as --record"},
        {{"--headless", "--record", fresh, "--trace", freshElsewhere}, "is the same file as --record"},
        {{"--offscreen", "--input", input, "--screenshot", input},
         "--screenshot '" + input + "' is the same file"},
        {{"--offscreen", "--trace", fresh, "--screenshot", freshElsewhere}, "--screenshot"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& a : c.args) shown += a + " ";
        const RunResult run = Run(c.args);
        EXPECT_EQ(run.exitCode, 2) << shown;
        ASSERT_EQ(run.stderrLines.size(), 1u) << shown;
        EXPECT_NE(run.stderrLines[0].find(c.mention), std::string::npos) << shown << "\n"
                                                                         << run.stderrLines[0];
        // The symbolic and hard links lead to this same file, so its unchanged text shows that no
        // role opened it for writing under any of its names.
        EXPECT_EQ(ReadLines(input), std::vector<std::string>{script}) << shown;
        // Also keeps the rows independent: each one that uses fresh.jsonl has to start with the
        // file missing.
        EXPECT_FALSE(fs::exists(fresh)) << shown;
    }
    const RunResult discarded = Run(
        {"--headless", "--scene", "Empty", "--frames", "3", "--trace", "/dev/null", "--record", "/dev/null"});
    EXPECT_EQ(discarded.exitCode, 0);
    EXPECT_TRUE(discarded.stderrLines.empty());
}

// A trace into a pipe whose reader has gone (`--trace /dev/stdout | head -1`) is a trace that
// cannot be written: said once, status 1, never an end by SIGPIPE without a word. (With seed 1
// the waypoint test's actor logs a line every frame, so the trace is written every frame.)
TEST_F(CupidoraExeTest, ATraceIntoAPipeWithNoReaderEndsTheRunWithAFailure) {
    const fs::path pipe = File("trace.fifo");
    // A broken pipe is noticed only by a write, so the scene has to go on tracing after the reader
    // has left. There is no frame limit that could end the run with status 0 first.
    const RunResult run = RunUntilThePipeHasNoReader(
        pipe, {"--headless", "--scene", "WaypointTest", "--seed", "1", "--trace", pipe.string()});
    // The default action of SIGPIPE would kill the process and show up here as a signal.
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_EQ(run.stderrLines.size(), 1u);
    // "Broken pipe" is the system's text for EPIPE, which a write can return only when SIGPIPE
    // does not end the process first.
    EXPECT_NE(run.stderrLines[0].find("Cannot write the trace file '" + pipe.string() + "': Broken pipe"),
              std::string::npos)
        << run.stderrLines[0];
}

// SIGINT, SIGTERM and SIGHUP (a closed terminal) are a normal quit: the quit notifications run,
// the trace ends with its exit line and the status is 0.
TEST_F(CupidoraExeTest, SigintSigtermAndSighupEndAHeadlessRunAsAQuit) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        // Each signal gets its own trace. In a shared file, the scene line left by the previous
        // run could satisfy the wait below before the new process is ready.
        const fs::path trace = File("trace-" + std::to_string(signal) + ".jsonl");
        const pid_t pid = Start({"--headless", "--scene", "Empty", "--trace", trace.string()});
        // Waits until the scene is running. A signal sent straight after the start could arrive
        // before the program handles it, and the default action would then kill it. This also
        // needs the trace line to reach the file while the run is still going.
        ASSERT_TRUE(WaitForLine(pid, trace, R"("type":"scene")")) << signal;
        ::kill(pid, signal);
        // Collects the status only after the signal has been sent; without a frame limit, waiting
        // first would never return.
        const RunResult run = Wait(pid);
        EXPECT_EQ(run.exitCode, 0) << signal;
        EXPECT_EQ(run.signal, 0) << signal;
        const std::vector<std::string> lines = ReadLines(trace);
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().find(R"("type":"exit")"), std::string::npos) << lines.back();
    }
}

// Messages go to the trace; stderr shows them only when asked. (With seed 1 the waypoint test's
// actor runs from the first frame and says so every frame.)
TEST_F(CupidoraExeTest, MessagesReachStderrOnlyWithTheMessageLogLevel) {
    // The same run with and without the option, so the log level is the only setting that can
    // explain a difference on stderr.
    for (const bool asked : {false, true}) {
        const fs::path trace = File(asked ? "asked.jsonl" : "default.jsonl");
        std::vector<std::string> args = {"--headless", "--scene", "WaypointTest", "--frames", "60",
                                         "--seed",     "1"};
        args.insert(args.end(), {"--trace", trace.string()});
        if (asked) args.insert(args.end(), {"--log-level", "message"});
        const RunResult run = Run(args);
        EXPECT_EQ(run.exitCode, 0);
        int shown = 0;
        for (const auto& line : run.stderrLines) shown += line.starts_with("[message] going to run") ? 1 : 0;
        int traced = 0;
        for (const auto& line : ReadLines(trace))
            traced += line.find(R"("text":"going to run")") != std::string::npos;
        // Guards the next check: if the actor logged nothing, 0 shown and 0 traced would be equal
        // and the test would pass without testing anything.
        EXPECT_GT(traced, 0);
        // When asked for, each traced message appears on stderr exactly once; otherwise none does.
        EXPECT_EQ(shown, asked ? traced : 0);
    }
}

TEST_F(CupidoraExeTest, ARecordedRunReplaysToTheSameTrace) {
    // The fractions .25 and .5 are exact in binary, so they can be written to the recording and
    // read back without rounding. A recording that kept whole pixels only would lose them.
    const fs::path input =
        WriteLines("input.jsonl", {R"({"frame":2,"touch":{"finger":0,"phase":"began","x":360.25,"y":900.5}})",
                                   R"({"frame":4,"touch":{"finger":0,"phase":"ended","x":365,"y":880}})",
                                   R"({"frame":9,"quit":true})"});
    const fs::path recording = File("rec.jsonl");
    const RunResult first =
        Run({"--headless", "--scene", "SampleInput", "--seed", "3", "--input", input.string(), "--record",
             recording.string(), "--trace", File("a.jsonl").string()});
    ASSERT_EQ(first.exitCode, 0);
    // One recorded line for each line of the script: touch began, touch ended and quit.
    ASSERT_EQ(ReadLines(recording).size(), 3u);
    // Takes the recording in place of the script, with the same scene and seed. Neither run has a
    // frame limit, so the recorded quit at frame 9 is also what ends this one.
    const RunResult again = Run({"--headless", "--scene", "SampleInput", "--seed", "3", "--input",
                                 recording.string(), "--trace", File("b.jsonl").string()});
    ASSERT_EQ(again.exitCode, 0);
    // Compares the traces line by line, so anything that differs between two runs, such as the
    // time of day or the trace's own path, would break this if it were written there.
    EXPECT_EQ(ReadLines(File("a.jsonl")), ReadLines(File("b.jsonl")));
}

}  // namespace
