/*
 * Animates the opacity of one full-screen image through a single routine at a time. The FadeIn and
 * FadeOut forms all end in StartFade, which stops the running fade and starts Co_Fade; the waiting
 * forms start a fade the same way and then poll IsFading. m_fadeRoutine is the shared record of
 * the current fade, and m_fadeImage is tested before each use, so calls without an image change no
 * colour.
 */
#include "services/FadeManager.h"

#include "app/SystemManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace BaseSystem {

using Platform::Color;
using Platform::Routine;

FadeManager* FadeManager::Create() {
    // Repeated calls return the existing manager, so there is no second overlay.
    if (FadeManager* existing = instance()) return existing;
    s_instance = &Platform::SceneObject::Create("FadeManager").AddComponent<FadeManager>();
    return instance();
}

void FadeManager::Awake() {
    // The system canvas should exist before this runs; without one the overlay object is created
    // with no parent.
    Platform::Canvas* canvas = SystemManager::systemCanvas();
    Platform::SceneObject& fade =
        Platform::SceneObject::Create("Fade", canvas != nullptr ? &canvas->transform() : nullptr);
    // No sprite: the image draws a flat rectangle of its colour.
    Platform::Image& image = fade.AddComponent<Platform::Image>();
    m_fadeImage = &image;
    image.rectTransform().Stretch();
    // Reset reaches the image through m_fadeImage, so it must come after the handle is set. It
    // leaves the overlay clear and disabled.
    Reset();
}

Color FadeManager::fadeColor() const {
    const Platform::Image* image = m_fadeImage.get();
    return image != nullptr ? image->color : DEFAULT_FADE_COLOR;
}

void FadeManager::fadeColor(Color color) {
    Platform::Image* image = m_fadeImage.get();
    if (image == nullptr) return;
    image->color = {color.r, color.g, color.b, image->color.a};
}

void FadeManager::Reset() {
    // Stopping comes first, or a running fade would write its own colour again on the next frame.
    Stop();
    if (Platform::Image* image = m_fadeImage.get()) {
        image->color = {DEFAULT_FADE_COLOR.r, DEFAULT_FADE_COLOR.g, DEFAULT_FADE_COLOR.b, 0.0f};
    }
    SetEnableImage(false);
}

void FadeManager::SetEnableImage(bool isEnable) {
    if (Platform::Image* image = m_fadeImage.get()) image->enabled(isEnable);
}

void FadeManager::StartFade(float start, float end, float time) {
    Stop();
    m_fadeRoutine = StartRoutine(Co_Fade(start, end, time));
    // A fade of no length has already ended inside StartRoutine.
    if (!m_fadeRoutine.running()) m_fadeRoutine = {};
}

void FadeManager::FadeIn(float time) { StartFade(1.0f, 0.0f, time); }

void FadeManager::FadeIn(Color color, float time) {
    // The colour has to be set before the fade starts, because Co_Fade reads it once at its
    // beginning.
    fadeColor(color);
    FadeIn(time);
}

void FadeManager::FadeOut(float time) { StartFade(0.0f, 1.0f, time); }

void FadeManager::FadeOut(Color color, float time) {
    fadeColor(color);
    FadeOut(time);
}

Routine FadeManager::Co_FadeIn(float time) {
    FadeIn(time);
    // The wait follows whichever fade is current: Stop ends it, and a fade started in the meantime
    // by another caller prolongs it until that one is over.
    co_await Platform::Until{[this] { return !IsFading(); }};
}

Routine FadeManager::Co_FadeIn(Color color, float time) {
    FadeIn(color, time);
    co_await Platform::Until{[this] { return !IsFading(); }};
}

Routine FadeManager::Co_FadeOut(float time) {
    FadeOut(time);
    co_await Platform::Until{[this] { return !IsFading(); }};
}

Routine FadeManager::Co_FadeOut(Color color, float time) {
    FadeOut(color, time);
    co_await Platform::Until{[this] { return !IsFading(); }};
}

void FadeManager::Stop() {
    // A stopped Co_Fade never reaches its last lines, so the image also stays enabled.
    if (m_fadeRoutine.running()) StopRoutine(m_fadeRoutine);
    m_fadeRoutine = {};
}

bool FadeManager::IsFading() const { return m_fadeRoutine.running(); }

bool FadeManager::IsDisp() const { return fadeColor().a > 0.0f; }

Routine FadeManager::Co_Fade(float start, float end, float time) {
    float elapsed = 0.0f;
    // The colour is captured once, so a colour set during the fade is overwritten at the next
    // step.
    const Color working = fadeColor();
    SetEnableImage(true);
    Platform::Image* image = nullptr;
    // A time of zero or less skips the loop, which avoids the division by zero and ends the fade
    // without waiting a frame.
    while (elapsed < time) {
        // For a fade in over 0.5 s with frames of 0.2 s, elapsed is 0, 0.2 and 0.4, and alpha is
        // 1, 0.6 and 0.2.
        const float alpha = start + (end - start) * (elapsed / time);
        if ((image = m_fadeImage.get()) != nullptr) image->color = {working.r, working.g, working.b, alpha};
        // Real time, so a paused game still fades.
        elapsed += Platform::Time::unscaledDeltaTime();
        co_await Platform::NextFrame();
    }
    // The loop stops short of the end value (at 0.2 in that example), so it is written here
    // exactly. This also makes the comparison with 0 below reliable.
    if ((image = m_fadeImage.get()) != nullptr) image->color = {working.r, working.g, working.b, end};
    // A fully clear overlay is switched off; after a fade out it stays enabled and covers the
    // screen.
    if (end == 0.0f) SetEnableImage(false);
    m_fadeRoutine = {};
}

// This only forgets the manager and destroys nothing, so the next Create builds a new one.
void FadeManager::ResetStatics() { s_instance = nullptr; }

}  // namespace BaseSystem
