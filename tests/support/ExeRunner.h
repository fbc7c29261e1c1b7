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
    // Waits (without a deadline of its own: ctest's timeout is the limit) until a line of the
    // file contains the text, or the process has ended. True when the text was found.
    bool WaitForLine(pid_t pid, const std::filesystem::path& file, const std::string& text) const;

private:
    std::filesystem::path m_dir;
};

// Whether a program can be found on PATH.
bool OnPath(const std::string& program);

}  // namespace TestSupport
