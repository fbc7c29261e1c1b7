/*
 * Writes each game report twice, first to the trace and then as a JSON line to a file. The report
 * methods build the event's own fields, Line adds the frame and time, and Append opens the file,
 * writes and closes it again.
 */
#include "platform/analytics/JsonLinesAnalyticsSink.h"

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <filesystem>
#include <fstream>

namespace Platform {
namespace {

// The float as the shortest decimal that reads back as it, so 27.4f is written 27.4 and not
// 27.399999618530273.
double ShortestDecimal(float value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc{}) return static_cast<double>(value);
    double out = 0.0;
    // The buffer has no terminating zero, so end bounds the parse.
    std::from_chars(buffer, end, out);
    return out;
}

std::string Line(nlohmann::ordered_json j) {
    // The ordered object keeps insertion order, so frame and t follow the event's own fields.
    j["frame"] = Time::frameCount();
    j["t"] = Time::timeAsDouble();
    // Indent -1 keeps the report on one line, and the replace handler substitutes invalid UTF-8
    // where the default would throw.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string JsonLinesAnalyticsSink::FilePath() {
    return (std::filesystem::path(Application::persistentDataPath()) / FILE_NAME).string();
}

void JsonLinesAnalyticsSink::GameStarted(std::optional<int32_t> level) {
    nlohmann::ordered_json j;
    j["event"] = "game_started";
    if (level) {
        j["level"] = *level;
        Trace::Emit("analytics", {{"event", "game_started"}, {"level", *level}});
    } else {
        // An absent level is written as null, so the key is present in either case.
        j["level"] = nullptr;
        Trace::Emit("analytics", {{"event", "game_started"}, {"level", nullptr}});
    }
    Append(Line(std::move(j)));
}

void JsonLinesAnalyticsSink::GameFinished(bool levelComplete, float score) {
    const double shown = ShortestDecimal(score);
    nlohmann::ordered_json j;
    j["event"] = "game_finished";
    j["level_complete"] = levelComplete;
    j["score"] = shown;
    Trace::Emit("analytics",
                {{"event", "game_finished"}, {"level_complete", levelComplete}, {"score", shown}});
    Append(Line(std::move(j)));
}

void JsonLinesAnalyticsSink::Append(const std::string& line) {
    const std::string path = FilePath();
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (out) out << line << '\n';
    // Flushing here makes a write error show in the stream state before the check below.
    if (out) out.flush();
    if (!out) {
        // Logs only the first failure of a run; a later success clears the flag, so a new run is
        // logged again.
        if (!m_failing)
            Log::Error("Analytics: cannot append to '" + path + "'; reports go to the trace only");
        m_failing = true;
        return;
    }
    m_failing = false;
}

}  // namespace Platform
