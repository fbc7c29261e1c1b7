#pragma once

#include "platform/core/AsyncOperation.h"

#include <string>

namespace Platform {

// Scene loading for game code. A load replaces the current scene at the end of the frame in which
// it was asked for, so the new scene shows from the next frame; the last request of a frame wins.
class SceneManager {
public:
    SceneManager() = delete;

    // False (and an error in the log) for a scene that does not exist.
    static bool LoadScene(const std::string& name);
    // An operation that is done once the scene has loaded; nullptr for a scene that does not exist.
    static AsyncOperationPtr LoadSceneAsync(const std::string& name);
    // The name of the scene now shown, empty before the first load.
    [[nodiscard]] static std::string ActiveSceneName();
};

}  // namespace Platform
