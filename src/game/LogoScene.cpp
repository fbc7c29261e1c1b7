/*
 * Plays the logo as one coroutine that awaits a fade-in, a hold and a fade-out in turn, then
 * requests the next scene.
 */
#include "game/LogoScene.h"

#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <string>

namespace Logo {

void LogoScene::Awake() { SetImagesAlpha(0.0f); }

void LogoScene::Start() { StartRoutine(CoSequence()); }

Platform::Routine LogoScene::CoSequence() {
    co_await CoFadeImages(0.0f, 1.0f, FADE_TIME);
    co_await Platform::Seconds{WAIT_TIME};
    co_await CoFadeImages(1.0f, 0.0f, FADE_TIME);
    (void)Platform::SceneManager::LoadSceneAsync(std::string(NEXT_SCENE_NAME));
}

void LogoScene::SetImagesAlpha(float alpha) {
    for (auto& handle : m_images) {
        if (Platform::Image* image = handle.get()) image->color.a = alpha;
    }
}

Platform::Routine LogoScene::CoFadeImages(float startAlpha, float endAlpha, float span) {
    float time = 0.0f;
    while (time <= span) {
        // A zero span skips the division and goes straight to the end alpha.
        const float t = span > 0.0f ? std::clamp(time / span, 0.0f, 1.0f) : 1.0f;
        SetImagesAlpha(startAlpha + (endAlpha - startAlpha) * t);
        time += Platform::Time::deltaTime();
        co_await Platform::NextFrame();
    }
    // The loop can end short of the target: after 0.99 s, a 0.02 s frame passes a span of 1,
    // leaving t at 0.99.
    SetImagesAlpha(endAlpha);
}

}  // namespace Logo
