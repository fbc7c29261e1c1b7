/*
 * Forwards game reports to one shared sink that is created on demand. SetSink(nullptr) and Reset
 * both empty the slot, so the next report builds a new default sink.
 */
#include "platform/analytics/Analytics.h"

#include "platform/analytics/JsonLinesAnalyticsSink.h"

namespace Platform {

AnalyticsSink& Analytics::Sink() {
    if (!s_sink) s_sink = std::make_unique<JsonLinesAnalyticsSink>();
    return *s_sink;
}

void Analytics::GameStarted(std::optional<int32_t> level) { Sink().GameStarted(level); }

void Analytics::GameFinished(bool levelComplete, float score) { Sink().GameFinished(levelComplete, score); }

void Analytics::SetSink(std::unique_ptr<AnalyticsSink> sink) { s_sink = std::move(sink); }

void Analytics::Reset() { s_sink.reset(); }

}  // namespace Platform
