#pragma once

#include "platform/analytics/AnalyticsSink.h"

#include <string>

namespace Platform {

// The default analytics sink: appends each report as one JSON line to "analytics.jsonl" in the
// persistent data folder and echoes it to the trace as an "analytics" event. A file that cannot
// be written costs one error in the log per run of failures; the reports still reach the trace.
// A sink that also sends the reports elsewhere takes each line from Append.
class JsonLinesAnalyticsSink : public AnalyticsSink {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";

    void GameStarted(std::optional<int32_t> level) override;
    void GameFinished(bool levelComplete, float score) override;

    // The file the reports go to: the data folder as it is now, and FILE_NAME.
    [[nodiscard]] static std::string FilePath();

protected:
    // One report as its JSON line, without the line feed.
    virtual void Append(const std::string& line);

private:
    bool m_failing = false;  // the last append failed and was logged
};

}  // namespace Platform
