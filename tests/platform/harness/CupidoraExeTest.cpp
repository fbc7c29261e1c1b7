// Runs the built game executable the way outside tests do: options in, exit status, stderr and
// trace file out.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int exitCode = -1;
    std::vector<std::string> stderrLines;
};

std::vector<std::string> ReadLines(const fs::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A scratch folder per test, removed afterwards.
class CupidoraExeTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "cupidora-exe-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

    [[nodiscard]] fs::path File(const std::string& name) const { return m_dir / name; }

    // Arguments are quoted for the shell; the data folder is always the scratch one.
    [[nodiscard]] RunResult Run(const std::vector<std::string>& args) const {
        std::string command = std::string("'") + CUPIDORA_EXE + "'";
        for (const auto& a : args) command += " '" + a + "'";
        command += " --data-dir '" + (m_dir / "data").string() + "'";
        command += " >'" + File("stdout.txt").string() + "' 2>'" + File("stderr.txt").string() + "'";
        const int status = std::system(command.c_str());
        RunResult result;
        if (status != -1 && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
        result.stderrLines = ReadLines(File("stderr.txt"));
        return result;
    }

private:
    fs::path m_dir;
};

TEST_F(CupidoraExeTest, HeadlessRunWritesASceneLineAndEndsWithTheExitLine) {
    const fs::path trace = File("trace.jsonl");
    const RunResult run =
        Run({"--headless", "--scene", "Empty", "--frames", "10", "--trace", trace.string()});
    EXPECT_EQ(run.exitCode, 0);
    const std::vector<std::string> lines = ReadLines(trace);
    ASSERT_FALSE(lines.empty());
    int sceneLines = 0;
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
    for (const auto& line : ReadLines(trace)) {
        copies += line.starts_with(R"({"type":"instantiate")") &&
                          line.find(R"("template":"CatalogueActor")") != std::string::npos
                      ? 1
                      : 0;
        errors += line.find(R"("level":"error")") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(copies, 1739);
    EXPECT_EQ(errors, 0);
}

TEST_F(CupidoraExeTest, UnknownOptionExitsTwoWithOneLineNamingIt) {
    const RunResult run = Run({"--no-such-option"});
    EXPECT_EQ(run.exitCode, 2);
    ASSERT_EQ(run.stderrLines.size(), 1u);
    EXPECT_NE(run.stderrLines[0].find("--no-such-option"), std::string::npos) << run.stderrLines[0];
}

TEST_F(CupidoraExeTest, InputScriptWithABadLineExitsTwo) {
    const fs::path input = File("input.jsonl");
    {
        std::ofstream out(input);
        out << R"({"frame":1,"focus":false})"
            << "\n"
            << R"({"frame":2,"touch":{"finger":0,"phase":"sideways","x":1,"y":2}})"
            << "\n";
    }
    const RunResult run = Run({"--headless", "--scene", "Empty", "--frames", "5", "--input", input.string()});
    EXPECT_EQ(run.exitCode, 2);
    ASSERT_EQ(run.stderrLines.size(), 1u);
    EXPECT_NE(run.stderrLines[0].find("line 2"), std::string::npos) << run.stderrLines[0];
}

TEST_F(CupidoraExeTest, AValidInputScriptRuns) {
    const fs::path input = File("input.jsonl");
    {
        std::ofstream out(input);
        out << R"({"frame":2,"touch":{"finger":0,"phase":"began","x":360,"y":900}})"
            << "\n"
            << R"({"frame":3,"quit":true})"
            << "\n";
    }
    const fs::path trace = File("trace.jsonl");
    const RunResult run = Run({"--headless", "--scene", "Empty", "--frames", "50", "--input", input.string(),
                               "--trace", trace.string()});
    EXPECT_EQ(run.exitCode, 0);
    const std::vector<std::string> lines = ReadLines(trace);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find(R"("frames":3)"), std::string::npos)
        << "the quit line ends the run: " << lines.back();
}

TEST_F(CupidoraExeTest, ARecordingThatCannotBeWrittenIsABadCommandLine) {
    for (const std::string& where : {File("no/such/folder/rec.jsonl").string(), File("").string()}) {
        SCOPED_TRACE(where);
        const RunResult run = Run({"--headless", "--scene", "Empty", "--frames", "2", "--record", where});
        EXPECT_EQ(run.exitCode, 2);
        ASSERT_EQ(run.stderrLines.size(), 1u);
        EXPECT_NE(run.stderrLines[0].find("--record"), std::string::npos) << run.stderrLines[0];
    }
}

TEST_F(CupidoraExeTest, ARecordedRunReplaysToTheSameTrace) {
    const fs::path input = File("input.jsonl");
    {
        std::ofstream out(input);
        out << R"({"frame":2,"touch":{"finger":0,"phase":"began","x":360.25,"y":900.5}})"
            << "\n"
            << R"({"frame":4,"touch":{"finger":0,"phase":"ended","x":365,"y":880}})"
            << "\n"
            << R"({"frame":9,"quit":true})"
            << "\n";
    }
    const fs::path recording = File("rec.jsonl");
    const RunResult first =
        Run({"--headless", "--scene", "SampleInput", "--seed", "3", "--input", input.string(), "--record",
             recording.string(), "--trace", File("a.jsonl").string()});
    ASSERT_EQ(first.exitCode, 0);
    ASSERT_EQ(ReadLines(recording).size(), 3u);
    const RunResult again = Run({"--headless", "--scene", "SampleInput", "--seed", "3", "--input",
                                 recording.string(), "--trace", File("b.jsonl").string()});
    ASSERT_EQ(again.exitCode, 0);
    EXPECT_EQ(ReadLines(File("a.jsonl")), ReadLines(File("b.jsonl")));
}

}  // namespace
