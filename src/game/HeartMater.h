#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/ui/Image.h"

#include <optional>

namespace Cupidora {

// The heart gauge: its image's fill amount is the gauge value, animated linearly to each new value.
class HeartMater final : public Platform::Component {
public:
    Platform::Handle<Platform::Image> m_image;
    // Seconds one change takes.
    float m_moveTime = 0.5f;
    std::optional<Platform::RoutineHandle> RoutineChangeValue;

    // Animates the gauge from where it stands to `value`.
    void ChageValue(float value);
    Platform::Routine CoChangeValue(float endValue);

    void Start() override;

private:
    [[nodiscard]] float fill() const;
    void fill(float value);
};

}  // namespace Cupidora
