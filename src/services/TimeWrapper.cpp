/*
 * Forwards each call straight to the engine clock in Platform::Time and keeps no state of its own,
 * so a value read here is the one the engine holds. A getter and its setter share a name and
 * differ only in the parameter.
 */
#include "services/TimeWrapper.h"

#include "platform/core/Time.h"

namespace BaseSystem {

using Platform::Time;

float TimeWrapper::time() { return Time::time(); }
float TimeWrapper::timeSinceLevelLoad() { return Time::timeSinceLevelLoad(); }
float TimeWrapper::deltaTime() { return Time::deltaTime(); }
float TimeWrapper::fixedTime() { return Time::fixedTime(); }
float TimeWrapper::fixedDeltaTime() { return Time::fixedDeltaTime(); }
// The value goes into the engine's own clock, so code that reads Platform::Time directly sees the
// change too.
void TimeWrapper::fixedDeltaTime(float value) { Time::fixedDeltaTime(value); }
float TimeWrapper::maximumDeltaTime() { return Time::maximumDeltaTime(); }
float TimeWrapper::smoothDeltaTime() { return Time::smoothDeltaTime(); }
float TimeWrapper::timeScale() { return Time::timeScale(); }
void TimeWrapper::timeScale(float value) { Time::timeScale(value); }
int32_t TimeWrapper::frameCount() { return Time::frameCount(); }
int32_t TimeWrapper::renderedFrameCount() { return Time::renderedFrameCount(); }
float TimeWrapper::realtimeSinceStartup() { return Time::realtimeSinceStartup(); }
int32_t TimeWrapper::captureFramerate() { return Time::captureFramerate(); }
void TimeWrapper::captureFramerate(int32_t value) { Time::captureFramerate(value); }

}  // namespace BaseSystem
