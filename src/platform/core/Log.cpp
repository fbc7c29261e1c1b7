/*
 * Sends each log line to stderr when it reaches a settable level and to the sink at every level,
 * with both settings in one process-wide state.
 */
#include "platform/core/Log.h"

#include <cstdint>
#include <cstdio>
#include <optional>

namespace Platform {
namespace {

struct LogState {
    LogSink* sink = nullptr;
    LogLevel stderrLevel = LogLevel::Warning;
};

LogState& State() {
    // Built on first use, so static initialisers elsewhere can log too.
    static LogState state;
    return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Message:
            return "message";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "message";
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    if (level >= state.stderrLevel) {
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
    }
    if (state.sink != nullptr) state.sink->Write(level, text);
}

// The sink is borrowed: it must stay alive until another one or nullptr replaces it.
void Log::SetSink(LogSink* sink) { State().sink = sink; }

void Log::SetStderrLevel(LogLevel lowest) { State().stderrLevel = lowest; }

LogLevel Log::stderrLevel() { return State().stderrLevel; }

std::optional<LogLevel> LogLevelFromName(std::string_view name) {
    // Asks LogLevelName, so both directions share one spelling; the match is exact, case included.
    for (LogLevel level : {LogLevel::Message, LogLevel::Warning, LogLevel::Error}) {
        if (name == LogLevelName(level)) return level;
    }
    return std::nullopt;
}

}  // namespace Platform
