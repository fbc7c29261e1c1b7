#pragma once

#include "platform/core/AppDefinition.h"
#include "platform/core/SceneObject.h"

namespace Cupidora::Content {

// The windows that open and close a play, each a canvas of its own with a full-screen tap area.
class PlayWindows {
public:
    PlayWindows() = delete;

    static constexpr const char* kReady = "ReadyCanvas";
    static constexpr const char* kTimeout = "TimeoutCanvas";
    static constexpr const char* kGameClear = "GameClearCanvas";

    static void Register(Platform::AppDefinition& app);

    static void BuildReady(Platform::SceneObject& root);
    static void BuildTimeout(Platform::SceneObject& root);
    static void BuildGameClear(Platform::SceneObject& root);
};

}  // namespace Cupidora::Content
