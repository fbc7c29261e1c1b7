#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/math/Color.h"
#include "platform/ui/Image.h"

namespace BaseSystem {

// Covers the whole screen with a flat colour whose opacity it animates: a fade out covers the
// screen, a fade in clears it. The overlay hangs on the system canvas, so it draws above every
// scene and survives scene loads; a covered screen stays covered until a fade in or a Reset.
// Fade times are seconds of real time: fades run at the same speed when the game is paused.
class FadeManager final : public Platform::Component {
public:
    static constexpr float DEFAULT_FADE_TIME = 0.5f;
    const Platform::Color DEFAULT_FADE_COLOR{0.0f, 0.0f, 0.0f, 1.0f};

    Platform::Handle<Platform::Image> m_fadeImage;
    Platform::RoutineHandle m_fadeRoutine;

    static FadeManager* Create();
    [[nodiscard]] static FadeManager* instance() { return s_instance.get(); }

    // The overlay's colour, alpha included.
    [[nodiscard]] Platform::Color fadeColor() const;
    // Takes red, green and blue only; the overlay keeps its opacity.
    void fadeColor(Platform::Color color);

    void Reset();
    void SetEnableImage(bool isEnable);
    void FadeIn(float time = DEFAULT_FADE_TIME);
    void FadeIn(Platform::Color color, float time = DEFAULT_FADE_TIME);
    void FadeOut(float time = DEFAULT_FADE_TIME);
    void FadeOut(Platform::Color color, float time = DEFAULT_FADE_TIME);
    // The same fades, for callers that wait until they have ended.
    Platform::Routine Co_FadeIn(float time = DEFAULT_FADE_TIME);
    Platform::Routine Co_FadeIn(Platform::Color color, float time = DEFAULT_FADE_TIME);
    Platform::Routine Co_FadeOut(float time = DEFAULT_FADE_TIME);
    Platform::Routine Co_FadeOut(Platform::Color color, float time = DEFAULT_FADE_TIME);
    // Ends the running fade where it is: the overlay keeps its colour and opacity.
    void Stop();
    [[nodiscard]] bool IsFading() const;
    // Whether the overlay is at least partly visible.
    [[nodiscard]] bool IsDisp() const;

    Platform::Routine Co_Fade(float start, float end, float time);

    void Awake() override;

    static void ResetStatics();

private:
    void StartFade(float start, float end, float time);

    static inline Platform::Handle<FadeManager> s_instance;
};

}  // namespace BaseSystem
