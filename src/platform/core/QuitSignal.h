#pragma once

namespace Platform {

// SIGINT, SIGTERM and SIGHUP as a quit: the first asks the running engine to end after its frame,
// as a window's close button does (quit notifications run, the trace ends with its exit line, the
// status is 0); a second one ends the process at once, as the signal would without this. SIGPIPE
// is ignored, so a write into a pipe with no reader fails with EPIPE where it is made.
class QuitSignal {
public:
    QuitSignal() = delete;

    // Installs the handlers (and ignores SIGPIPE) for this process.
    static void Install();
    // Whether a quit signal has arrived since the handlers were installed.
    [[nodiscard]] static bool pending();
};

}  // namespace Platform
