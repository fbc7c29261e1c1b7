#include "platform/core/Log.h"

#include <cstdint>
#include <cstdio>

namespace Platform {
namespace {

struct LogState {
    LogSink* sink = nullptr;
    bool quiet = false;
};

LogState& State() {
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
    if (level != LogLevel::Message || !state.quiet) {
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
    }
    if (state.sink != nullptr) state.sink->Write(level, text);
}

void Log::SetSink(LogSink* sink) { State().sink = sink; }

void Log::SetQuiet(bool quiet) { State().quiet = quiet; }

}  // namespace Platform
