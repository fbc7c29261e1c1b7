/*
 * Runs the game as a child process and gathers what it leaves behind. Start forks and execs it
 * with output sent to stdout.txt and stderr.txt in the test's scratch folder; Wait reaps it and
 * turns its status, peak memory and stderr into an ExeResult. In between, a test can poll a file
 * or a named pipe for a line. Each Start truncates the same two output files, so a run's output
 * has to be read before the next one begins.
 */
#include "support/ExeRunner.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <thread>

namespace TestSupport {

namespace fs = std::filesystem;

std::filesystem::path ExeTest::WriteLines(const std::string& name,
                                          const std::vector<std::string>& lines) const {
    const std::filesystem::path path = File(name);
    std::ofstream out(path);
    for (const std::string& line : lines) out << line << '\n';
    return path;
}

// A file that cannot be opened gives an empty list, which lets WaitForLine poll for one that does
// not exist yet. A last line without a newline is still returned.
std::vector<std::string> ReadLines(const fs::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return false;
    const std::string all = path;
    for (size_t at = 0; at <= all.size();) {
        // The last entry has no colon after it, so npos is clamped to the length: "/bin:/usr"
        // gives ends 4 and 9, and the next start, 10, stops the loop.
        const size_t end = std::min(all.find(':', at), all.size());
        if (::access((fs::path(all.substr(at, end - at)) / program).c_str(), X_OK) == 0) return true;
        at = end + 1;
    }
    return false;
}

void ExeTest::SetUp() {
    std::string pattern = (fs::temp_directory_path() / "cupidora-exe-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
}

void ExeTest::TearDown() {
    std::error_code ignored;
    fs::remove_all(m_dir, ignored);
}

pid_t ExeTest::Start(const std::vector<std::string>& args, const std::vector<std::string>& env,
                     const std::vector<std::string>& prefix) const {
    std::vector<std::string> argv = prefix;
    argv.emplace_back(CUPIDORA_EXE);
    bool dataDir = false;
    for (const auto& a : args) {
        argv.push_back(a);
        dataDir = dataDir || a == "--data-dir" || a.rfind("--data-dir=", 0) == 0;
    }
    if (!dataDir) {
        argv.emplace_back("--data-dir");
        argv.push_back((m_dir / "data").string());
    }
    const std::string out = File("stdout.txt").string();
    const std::string err = File("stderr.txt").string();
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    // The child: sets its environment and output files, then becomes the game.
    for (const std::string& e : env) {
        if (e.starts_with("-")) {
            ::unsetenv(e.c_str() + 1);
        } else if (const size_t eq = e.find('='); eq != std::string::npos) {
            ::setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
        }
    }
    const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // _exit skips the exit handlers and buffered output inherited from the test process. Status
    // 126 means an output file could not be opened, 127 below that the exec failed.
    if (outFd < 0 || errFd < 0) ::_exit(126);
    ::dup2(outFd, STDOUT_FILENO);
    ::dup2(errFd, STDERR_FILENO);
    std::vector<char*> raw;
    for (auto& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    ::execvp(raw[0], raw.data());
    ::_exit(127);
}

ExeResult ExeTest::Wait(pid_t pid) const {
    ExeResult result;
    int status = 0;
    struct rusage usage {};
    while (::wait4(pid, &status, 0, &usage) < 0) {
        // An interrupted wait is retried; another error returns the default result, with exitCode
        // -1 and signal 0.
        if (errno != EINTR) return result;
    }
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    result.maxResidentKb = usage.ru_maxrss;
    result.stderrLines = ReadLines(File("stderr.txt"));
    return result;
}

ExeResult ExeTest::Run(const std::vector<std::string>& args, const std::vector<std::string>& env) const {
    return Wait(Start(args, env));
}

ExeResult ExeTest::RunUntilThePipeHasNoReader(const fs::path& pipe, const std::vector<std::string>& args,
                                              const std::vector<std::string>& env) const {
    PipeReader reader(pipe);
    EXPECT_TRUE(reader.open()) << pipe;
    const pid_t pid = Start(args, env);
    EXPECT_TRUE(reader.WaitForLine(pid)) << "nothing came through " << pipe;
    // Closed before Wait: nobody drains the pipe any more, so a game still writing could fill it
    // and block, and Wait would not return.
    reader.Close();
    return Wait(pid);
}

// On false the process has already been reaped, so a later Wait on the same pid fails and returns
// the default result.
bool ExeTest::WaitForLine(pid_t pid, const fs::path& file, const std::string& text) const {
    while (true) {
        for (const std::string& line : ReadLines(file)) {
            if (line.find(text) != std::string::npos) return true;
        }
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) != 0) return false;  // ended (and collected)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

PipeReader::PipeReader(const fs::path& path) {
    // Opening the reading end does not wait for a writer when it does not block.
    if (::mkfifo(path.c_str(), 0600) == 0) m_fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

bool PipeReader::WaitForLine(pid_t pid) {
    while (m_fd >= 0) {
        char bytes[4096];
        const ssize_t n = ::read(m_fd, bytes, sizeof bytes);
        if (n > 0 && std::find(bytes, bytes + n, '\n') != bytes + n) return true;
        if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
        // Ended, without collecting it.
        siginfo_t info{};
        // waitid also returns 0 while the process is still running, leaving si_pid zero, so the
        // pid is compared too.
        if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == pid) {
            return false;
        }
        // Nothing yet (or no writer yet: the pipe then reads as ended, so poll would not wait).
        if (n <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Resetting to -1 makes a second call, such as the destructor's, do nothing.
void PipeReader::Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

}  // namespace TestSupport
