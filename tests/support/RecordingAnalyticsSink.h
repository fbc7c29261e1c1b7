#pragma once

#include "platform/analytics/AnalyticsSink.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace TestSupport {

// An analytics sink that keeps every report. The reports live in a list the test holds, so they
// can still be read after the service has dropped the sink (at the end of a boot, or on a swap).
class RecordingAnalyticsSink final : public Platform::AnalyticsSink {
public:
    struct Report {
        enum class Kind { Started, Finished };
        Kind kind = Kind::Started;
        std::optional<int32_t> level;
        bool levelComplete = false;
        float score = 0.0f;
    };
    using Reports = std::vector<Report>;

    explicit RecordingAnalyticsSink(std::shared_ptr<Reports> reports) : m_reports(std::move(reports)) {}

    void GameStarted(std::optional<int32_t> level) override {
        m_reports->push_back({Report::Kind::Started, level, false, 0.0f});
    }
    void GameFinished(bool levelComplete, float score) override {
        m_reports->push_back({Report::Kind::Finished, std::nullopt, levelComplete, score});
    }

private:
    std::shared_ptr<Reports> m_reports;
};

}  // namespace TestSupport
