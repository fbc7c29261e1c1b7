#pragma once

namespace Platform {

// SIGINT and SIGTERM as a quit: the first asks the running engine to end after its frame, as a
// window's close button does (quit notifications run, the trace ends with its exit line, the
// status is 0); a second one ends the process at once, as the signal would without this.
class QuitSignal {
public:
    QuitSignal() = delete;

    // Installs the handlers for this process.
    static void Install();
    // Whether a quit signal has arrived since the handlers were installed.
    [[nodiscard]] static bool pending();
};

}  // namespace Platform
