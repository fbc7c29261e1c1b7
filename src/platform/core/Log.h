#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {

enum class LogLevel : int32_t { Message = 0, Warning = 1, Error = 2 };

[[nodiscard]] const char* LogLevelName(LogLevel level);

// Receives every log line besides stderr: the running engine forwards them to the trace and to
// whatever a test captures.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view text) = 0;
};

// The engine log, with three levels. Lines go to stderr and to the sink the engine installs.
class Log {
public:
    Log() = delete;

    static void Message(std::string_view text) { Write(LogLevel::Message, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // The engine sets its sink at boot and clears it at teardown; nullptr means stderr only.
    static void SetSink(LogSink* sink);
    // Messages (not warnings or errors) are kept off stderr when quiet; tests and the
    // headless runs stay readable that way.
    static void SetQuiet(bool quiet);
};

}  // namespace Platform
