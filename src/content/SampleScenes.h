#pragma once

#include "platform/core/AppDefinition.h"

namespace Cupidora::Content {

// The framework samples' scenes: the save-store sample and the banner carousel.
class SampleScenes {
public:
    SampleScenes() = delete;

    static void Register(Platform::AppDefinition& app);
};

}  // namespace Cupidora::Content
