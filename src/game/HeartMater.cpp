#include "game/HeartMater.h"

#include "platform/core/Time.h"

namespace Cupidora {

void HeartMater::Start() { fill(0.0f); }

float HeartMater::fill() const {
    const Platform::Image* image = m_image.get();
    return image != nullptr ? image->fillAmount() : 0.0f;
}

void HeartMater::fill(float value) {
    if (Platform::Image* image = m_image.get()) image->fillAmount(value);
}

void HeartMater::ChageValue(float value) {
    if (RoutineChangeValue) StopRoutine(*RoutineChangeValue);
    RoutineChangeValue = StartRoutine(CoChangeValue(value));
}

Platform::Routine HeartMater::CoChangeValue(float endValue) {
    const float delta = endValue - fill();
    // Already there: end at once, and the handle stays as it is.
    if (fill() == endValue) co_return;
    // Without an image the fill never moves; end instead of waiting forever.
    if (!m_image) co_return;
    while ((delta > 0.0f && fill() < endValue) || (delta < 0.0f && fill() > endValue)) {
        co_await Platform::NextFrame();
        const float moveTime = m_moveTime > 0.0f ? m_moveTime : Platform::Time::deltaTime();
        fill(fill() + delta * Platform::Time::deltaTime() / moveTime);
        if (!m_image) co_return;
    }
    fill(endValue);
    RoutineChangeValue.reset();
}

}  // namespace Cupidora
