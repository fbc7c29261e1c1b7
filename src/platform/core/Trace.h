#pragma once

#include "platform/core/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Platform {

// A field value that is already JSON text (an array, an object); written as it stands when it
// parses, else as a string.
struct TraceJson {
    std::string_view text;
};

// One field of a trace event.
struct TraceField {
    using Value = std::variant<std::string_view, double, int64_t, bool, std::nullptr_t, TraceJson>;
    std::string_view key;
    Value value;

    TraceField(std::string_view k, std::string_view v) : key(k), value(v) {}
    TraceField(std::string_view k, const char* v) : key(k), value(std::string_view(v)) {}
    TraceField(std::string_view k, const std::string& v) : key(k), value(std::string_view(v)) {}
    TraceField(std::string_view k, double v) : key(k), value(v) {}
    TraceField(std::string_view k, float v) : key(k), value(static_cast<double>(v)) {}
    TraceField(std::string_view k, int32_t v) : key(k), value(static_cast<int64_t>(v)) {}
    TraceField(std::string_view k, int64_t v) : key(k), value(v) {}
    TraceField(std::string_view k, bool v) : key(k), value(v) {}
    // A JSON null.
    TraceField(std::string_view k, std::nullptr_t) : key(k), value(nullptr) {}
    TraceField(std::string_view k, TraceJson v) : key(k), value(v) {}
};

struct LogLine {
    LogLevel level;
    std::string text;
};

// The structured trace: JSON Lines, one event a line, each with "type", "frame" and "t". Off
// unless a file is opened or capture is on, and then nothing is built. It is also the engine's
// log sink, so every log line becomes a trace event and can be captured by a test.
class Trace final : public LogSink {
public:
    Trace() = default;
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;
    ~Trace() override;

    // False (with the reason logged) when the file cannot be written.
    bool Open(const std::string& path);
    void Close();
    // Keeps trace lines and log lines in memory, for tests.
    void SetCapture(bool capture) { m_capture = capture; }
    [[nodiscard]] bool enabled() const { return m_file != nullptr || m_capture; }
    // Whether writing the file failed (the error was logged once, and the file closed).
    [[nodiscard]] bool failed() const { return m_failed; }

    void Event(std::string_view type, std::initializer_list<TraceField> fields = {});
    void Write(LogLevel level, std::string_view text) override;

    // What the running game issues: a no-op when no engine runs or the trace is off.
    static void Emit(std::string_view type, std::initializer_list<TraceField> fields = {});

    [[nodiscard]] const std::vector<std::string>& lines() const { return m_lines; }
    [[nodiscard]] const std::vector<LogLine>& logLines() const { return m_logLines; }
    void ClearCaptured() {
        m_lines.clear();
        m_logLines.clear();
    }

private:
    void Fail();

    std::FILE* m_file = nullptr;
    std::string m_path;
    bool m_failed = false;
    bool m_capture = false;
    bool m_writing = false;  // a failing write logs; that log must not recurse into the trace
    std::vector<std::string> m_lines;
    std::vector<LogLine> m_logLines;
};

}  // namespace Platform
