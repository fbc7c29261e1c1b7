#pragma once

#include "platform/core/Routine.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {
class SceneObject;
}

namespace Cupidora {

// Small game-wide helpers.
class CommonExtensions {
public:
    CommonExtensions() = delete;

    // Fades the screen to black over `fadeTime` seconds, then loads the scene. A frame routine:
    // start it on a component of the scene it replaces.
    static Platform::Routine LoadScene(std::string name, float fadeTime = 0.5f);
    // Puts `obj` and every object below it on `layer`, `obj` first, then depth first.
    static void AllLayerChange(Platform::SceneObject& obj, int32_t layer);
    // Log hooks that stay silent in the released game.
    static void DebugLog(std::string_view str);
    static void ErrorLog(std::string_view str);
};

}  // namespace Cupidora
