#include "platform/core/QuitSignal.h"

#include <gtest/gtest.h>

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
    for (int signal : {SIGINT, SIGTERM}) {
        EXPECT_EXIT(SignalTwice(signal), testing::KilledBySignal(signal), "") << signal;
    }
}

}  // namespace
}  // namespace Platform
