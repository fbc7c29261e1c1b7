#include "platform/web/WebAnalyticsSink.h"

#include "platform/core/Log.h"
#include "platform/web/WebPage.h"

#include <utility>

namespace Platform {

WebAnalyticsSink::WebAnalyticsSink(std::string collector) : m_collector(std::move(collector)) {}

void WebAnalyticsSink::Append(const std::string& line) {
    JsonLinesAnalyticsSink::Append(line);
    if (cupidora_send_beacon(m_collector.c_str(), line.c_str()) != 0) {
        m_refused = false;
        return;
    }
    // Offline, or a report too large to queue: the file and the trace still have it.
    if (!m_refused) Log::Warning("Analytics: the browser would not send a report to " + m_collector);
    m_refused = true;
}

}  // namespace Platform
