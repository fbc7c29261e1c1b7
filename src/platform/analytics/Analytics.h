#pragma once

#include "platform/analytics/AnalyticsSink.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace Platform {

// The analytics service: the game reports here and the installed sink carries the report on.
// Without a sink of its own it uses the JSON Lines sink of the data folder.
class Analytics {
public:
    Analytics() = delete;

    static void GameStarted(std::optional<int32_t> level = std::nullopt);
    static void GameFinished(bool levelComplete, float score);

    // Replaces the sink; nullptr goes back to the default one.
    static void SetSink(std::unique_ptr<AnalyticsSink> sink);
    // Back to the default sink, for a new boot in the same process.
    static void Reset();

private:
    static AnalyticsSink& Sink();
    static inline std::unique_ptr<AnalyticsSink> s_sink;
};

}  // namespace Platform
