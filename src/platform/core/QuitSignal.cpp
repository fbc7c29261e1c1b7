#include "platform/core/QuitSignal.h"

#include <csignal>

namespace Platform {
namespace {

volatile std::sig_atomic_t g_signals = 0;

extern "C" void OnQuitSignal(int signal) {
    if (g_signals != 0) {
        // The second one: what the signal does by default, now.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    g_signals = 1;
}

}  // namespace

void QuitSignal::Install() {
    g_signals = 0;
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls (a frame's sleep) go on; the engine looks at the flag every frame.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // A closed terminal hangs up on the game: the player is gone, as after a close button.
    sigaction(SIGHUP, &action, nullptr);
    // A reader gone from a pipe (a trace into `| head`) must be a failed write the writer reports,
    // never an end without a word or an exit line.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

bool QuitSignal::pending() { return g_signals != 0; }

}  // namespace Platform
