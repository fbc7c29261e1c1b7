#include "platform/core/QuitSignal.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>

#include <csignal>
#include <cstdlib>

namespace Platform {
namespace {

// The first signal is a request the engine picks up; the second ends the process as the signal
// would by default. Run in a child process (a death test), so this process keeps its handlers.
void SignalTwice(int signal) {
    QuitSignal::Install();
    if (QuitSignal::pending()) std::_Exit(3);
    std::raise(signal);
    if (!QuitSignal::pending()) std::_Exit(4);
    std::raise(signal);
    std::_Exit(5);
}

TEST(QuitSignalDeathTest, TheFirstSignalAsksToQuitAndTheSecondEndsAtOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // SIGHUP: the terminal the game ran in was closed.
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        EXPECT_EXIT(SignalTwice(signal), testing::KilledBySignal(signal), "") << signal;
    }
}

// The first signal leaves the process running with the request pending: SIGHUP (a closed
// terminal) once ended it at once, before a quit notification could run.
void SignalOnce(int signal) {
    QuitSignal::Install();
    std::raise(signal);
    std::_Exit(QuitSignal::pending() ? 0 : 4);
}

TEST(QuitSignalDeathTest, TheFirstSignalIsOnlyARequest) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        EXPECT_EXIT(SignalOnce(signal), testing::ExitedWithCode(0), "") << signal;
    }
}

// A write into a pipe whose reader has gone fails with EPIPE, for the writer to report, instead
// of ending the process without a word.
void WriteToAPipeWithNoReader() {
    QuitSignal::Install();
    int fds[2];
    if (::pipe(fds) != 0) std::_Exit(3);
    ::close(fds[0]);
    const char byte = 'x';
    const bool failedWithEpipe = ::write(fds[1], &byte, 1) < 0 && errno == EPIPE;
    std::_Exit(failedWithEpipe ? 0 : 4);
}

TEST(QuitSignalDeathTest, AWriteIntoAPipeWithNoReaderFailsInsteadOfEndingTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(WriteToAPipeWithNoReader(), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace Platform
