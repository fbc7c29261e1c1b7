#pragma once

// Runs the built game executable the way outside tests do: options in, exit status, stderr and
// trace file out, signals and resident memory of a whole run.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

namespace TestSupport {

struct ExeResult {
    int exitCode = -1;  // -1 when the process did not exit normally
    int signal = 0;     // the signal that ended it, if one did
    long maxResidentKb = 0;
    std::vector<std::string> stderrLines;
};

std::vector<std::string> ReadLines(const std::filesystem::path& path);

// A named pipe with its reading end held open, as `game --trace /dev/stdout | head -1` holds one:
// the game can open it for writing at once, and after Close() every write into it has no reader.
class PipeReader {
public:
    explicit PipeReader(const std::filesystem::path& path);
    PipeReader(const PipeReader&) = delete;
    PipeReader& operator=(const PipeReader&) = delete;
    ~PipeReader() { Close(); }

    [[nodiscard]] bool open() const { return m_fd >= 0; }
    // Waits (ctest's timeout is the limit) until a whole line has come through, or the process has
    // ended (it is left to Wait). True when a line came.
    bool WaitForLine(pid_t pid);
    void Close();

private:
    int m_fd = -1;
};

// A scratch folder per test, removed afterwards. Every run gets the scratch data folder unless
// its arguments name one.
class ExeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    [[nodiscard]] std::filesystem::path File(const std::string& name) const { return m_dir / name; }
    [[nodiscard]] const std::filesystem::path& dir() const { return m_dir; }
    // Writes the lines (an input script, say) to a file of the scratch folder; returns its path.
    std::filesystem::path WriteLines(const std::string& name, const std::vector<std::string>& lines) const;

    // Runs to the end. `env` entries ("NAME=value") are set in the child, "-NAME" unsets one.
    [[nodiscard]] ExeResult Run(const std::vector<std::string>& args,
                                const std::vector<std::string>& env = {}) const;
    // Starts the game with `prefix` (for example xvfb-run) before it, if any; Wait collects it.
    [[nodiscard]] pid_t Start(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                              const std::vector<std::string>& prefix = {}) const;
    [[nodiscard]] ExeResult Wait(pid_t pid) const;
    // Runs the game with `args`, which name the named pipe `pipe` as an output file: a reader
    // holds the pipe open until one whole line has come through, then leaves it with no reader,
    // as `| head -1` does; the run is collected.
    [[nodiscard]] ExeResult RunUntilThePipeHasNoReader(const std::filesystem::path& pipe,
                                                       const std::vector<std::string>& args,
                                                       const std::vector<std::string>& env = {}) const;
    // Waits (without a deadline of its own: ctest's timeout is the limit) until a line of the
    // file contains the text, or the process has ended. True when the text was found.
    bool WaitForLine(pid_t pid, const std::filesystem::path& file, const std::string& text) const;

private:
    std::filesystem::path m_dir;
};

// Whether a program can be found on PATH.
bool OnPath(const std::string& program);

}  // namespace TestSupport
