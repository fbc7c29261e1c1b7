#include "platform/web/WebVibrator.h"

#include "platform/core/Trace.h"
#include "platform/web/WebPage.h"

#include <algorithm>
#include <limits>

namespace Platform {

WebVibrator::WebVibrator() : m_available(cupidora_can_vibrate() != 0) {}

void WebVibrator::Vibrate(int64_t milliseconds) {
    if (!m_available || milliseconds < 1) return;
    // The trace shows it as the headless vibrator's does, so a page's run reads like a phone's.
    Trace::Emit("vibrate", {{"ms", milliseconds}});
    cupidora_vibrate(static_cast<int>(std::min<int64_t>(milliseconds, std::numeric_limits<int>::max())));
}

}  // namespace Platform
