#pragma once

#include "platform/analytics/JsonLinesAnalyticsSink.h"

#include <string>

namespace Platform {

// In a page given a collector's address: each report goes where the default sink puts it (the
// data folder's file and the trace) and is also sent to the collector as its JSON line, by
// navigator.sendBeacon, which the browser delivers even when the page closes right after.
class WebAnalyticsSink final : public JsonLinesAnalyticsSink {
public:
    explicit WebAnalyticsSink(std::string collector);

protected:
    void Append(const std::string& line) override;

private:
    std::string m_collector;
    bool m_refused = false;  // the last beacon was refused and that was logged
};

}  // namespace Platform
