/*
 * Builds each trace event as one JSON object and sends it as a line to the open file, to memory,
 * or to both. Log lines arrive through Write and become events too, while Emit finds the running
 * engine's trace for other callers. A write error closes the file through Fail, and the writing
 * flag keeps the resulting log message from starting another event.
 */
#include "platform/core/Trace.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <type_traits>

namespace Platform {

Trace::~Trace() { Close(); }

bool Trace::Open(const std::string& path) {
    // Any earlier file is closed first, so its handle is not lost when m_file is overwritten.
    Close();
    m_failed = false;
    m_path = path;
    m_file = std::fopen(path.c_str(), "w");
    if (m_file == nullptr) {
        Log::Error("Cannot write the trace file '" + path + "': " + std::strerror(errno));
        return false;
    }
    return true;
}

void Trace::Close() {
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
    }
}

void Trace::Event(std::string_view type, std::initializer_list<TraceField> fields) {
    if (!enabled() || m_writing) return;
    m_writing = true;
    // The ordered variant keeps insertion order, so type, frame and t lead each line.
    nlohmann::ordered_json j;
    j["type"] = type;
    j["frame"] = Time::frameCount();
    j["t"] = Time::timeAsDouble();
    for (const TraceField& f : fields) {
        std::visit(
            [&](const auto& v) {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, TraceJson>) {
                    // With exceptions turned off, bad JSON comes back as a discarded value, which
                    // the fallback stores as a string.
                    nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(v.text, nullptr, false);
                    if (parsed.is_discarded()) {
                        j[std::string(f.key)] = v.text;
                    } else {
                        j[std::string(f.key)] = std::move(parsed);
                    }
                } else {
                    j[std::string(f.key)] = v;
                }
            },
            f.value);
    }
    // Indent -1 keeps the event on one line, and newlines inside strings are escaped. Invalid
    // UTF-8 is replaced instead of making dump throw.
    const std::string line = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (m_file != nullptr) {
        // Cleared so that Fail does not report an error left over from earlier calls.
        errno = 0;
        std::fputs(line.c_str(), m_file);
        std::fputc('\n', m_file);
        if (std::fflush(m_file) != 0 || std::ferror(m_file) != 0) Fail();
    }
    if (m_capture) m_lines.push_back(line);
    m_writing = false;
}

void Trace::Fail() {
    // Said once: the file is closed and the trace writes no more; the engine ends the run.
    const std::string reason = errno != 0 ? std::strerror(errno) : "write error";
    std::fclose(m_file);
    m_file = nullptr;
    m_failed = true;
    Log::Error("Cannot write the trace file '" + m_path + "': " + reason + "; the run ends");
}

void Trace::Write(LogLevel level, std::string_view text) {
    // Stored before Event, which returns early during a write, so capture still keeps a log line
    // raised by Fail.
    if (m_capture) m_logLines.push_back(LogLine{level, std::string(text)});
    Event("log", {{"level", LogLevelName(level)}, {"text", text}});
}

void Trace::Emit(std::string_view type, std::initializer_list<TraceField> fields) {
    if (Engine* engine = Engine::Current(); engine != nullptr && engine->trace().enabled()) {
        engine->trace().Event(type, fields);
    }
}

}  // namespace Platform
