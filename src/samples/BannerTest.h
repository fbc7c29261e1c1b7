#pragma once

#include "platform/core/Component.h"

namespace BaseSample {

// A placeholder of the banner sample scene: it does nothing before the first frame or each frame.
class BannerTest final : public Platform::Component {
public:
    void Start() override {}
    void Update() override {}
};

}  // namespace BaseSample
