#pragma once

#include <cstdint>
#include <string_view>

namespace Cupidora {

// Game-wide constants.
class CommonDefines {
public:
    CommonDefines() = delete;

    // Seconds.
    static constexpr float FADE_OUT_TIME = 0.2f;
    static constexpr std::string_view GAME_VERSION = "0.1";
    // Reference size of the game's portrait UI canvas.
    static constexpr float GAME_CANVAS_WIDTH = 720.0f;
    static constexpr float GAME_CANVAS_HEIGHT = 1280.0f;
    // The suitor being dragged or standing on the right podium.
    static constexpr int32_t OBJ_LAYER_SELECTCHARA = 9;
    // The suitors of the crowd: the only layer the pick ray hits.
    static constexpr int32_t OBJ_LAYER_CHARACTER = 10;
};

}  // namespace Cupidora
