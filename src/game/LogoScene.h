#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/ui/Image.h"

#include <string_view>
#include <vector>

namespace Logo {

// The logo scene: its logo images fade in, hold, fade out, and then the game scene loads.
// It fades its own images; the screen fader is not involved.
class LogoScene final : public Platform::Component {
public:
    // Seconds.
    static constexpr float FADE_TIME = 1.0f;
    static constexpr float WAIT_TIME = 3.0f;
    static constexpr std::string_view NEXT_SCENE_NAME = "Game";

    std::vector<Platform::Handle<Platform::Image>> m_images;

    // Sets the alpha of every logo image, keeping its colour.
    void SetImagesAlpha(float alpha);
    Platform::Routine CoFadeImages(float startAlpha, float endAlpha, float span);

    void Awake() override;
    void Start() override;

private:
    Platform::Routine CoSequence();
};

}  // namespace Logo
