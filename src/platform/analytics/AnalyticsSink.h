#pragma once

#include <cstdint>
#include <optional>

namespace Platform {

// Where the analytics reports of the game go. One sink is installed at a time (Analytics).
class AnalyticsSink {
public:
    AnalyticsSink() = default;
    AnalyticsSink(const AnalyticsSink&) = delete;
    AnalyticsSink& operator=(const AnalyticsSink&) = delete;
    virtual ~AnalyticsSink() = default;

    // A play has started; `level` is none when the game has no level numbers.
    virtual void GameStarted(std::optional<int32_t> level) = 0;
    // A play has ended in a check; `score` is what the game counts as its score.
    virtual void GameFinished(bool levelComplete, float score) = 0;
};

}  // namespace Platform
