/*
 * Turns each vibration request into a trace event, whatever HasVibrator reports.
 */
#include "platform/headless/HeadlessVibrator.h"

#include "platform/core/Trace.h"

namespace Platform {

void HeadlessVibrator::Vibrate(int64_t milliseconds) { Trace::Emit("vibrate", {{"ms", milliseconds}}); }

}  // namespace Platform
