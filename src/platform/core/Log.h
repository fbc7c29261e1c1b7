#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

enum class LogLevel : int32_t { Message = 0, Warning = 1, Error = 2 };

[[nodiscard]] const char* LogLevelName(LogLevel level);
// The level named "message", "warning" or "error"; nothing for any other name.
[[nodiscard]] std::optional<LogLevel> LogLevelFromName(std::string_view name);

// Receives every log line besides stderr: the running engine forwards them to the trace and to
// whatever a test captures.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view text) = 0;
};

// The engine log, with three levels. Lines go to stderr (from the level set there) and to the sink
// the engine installs.
class Log {
public:
    Log() = delete;

    static void Message(std::string_view text) { Write(LogLevel::Message, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // The engine sets its sink at boot and clears it at teardown; nullptr means stderr only.
    static void SetSink(LogSink* sink);
    // The lowest level stderr shows (warnings and errors unless told otherwise); the sink gets
    // every level whatever this says.
    static void SetStderrLevel(LogLevel lowest);
    [[nodiscard]] static LogLevel stderrLevel();
};

}  // namespace Platform
