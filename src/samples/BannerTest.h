#pragma once

#include "platform/core/Component.h"

namespace BaseSample {

// The banner sample scene's marker component. It has no behaviour of its own: before the first
// frame and each frame it does nothing, so it takes no per-frame step.
class BannerTest final : public Platform::Component {};

}  // namespace BaseSample
