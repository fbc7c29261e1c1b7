/*
 * Holds helpers for changing scenes behind a fade to black and for moving a whole object tree to
 * another layer, plus two log hooks that do nothing.
 */
#include "game/CommonExtensions.h"

#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Color.h"
#include "services/FadeManager.h"

namespace Cupidora {

// The name is taken by value because the routine outlives the call that starts it; a reference
// could dangle after the first wait.
Platform::Routine CommonExtensions::LoadScene(std::string name, float fadeTime) {
    BaseSystem::FadeManager* fader = BaseSystem::FadeManager::instance();
    if (fader == nullptr) {
        Platform::Log::Warning("No screen fader: loading '" + name + "' without a fade");
        Platform::SceneManager::LoadScene(name);
        co_return;
    }
    fader->FadeOut(Platform::Color{0.0f, 0.0f, 0.0f, 1.0f}, fadeTime);
    co_await Platform::NextFrame();
    // The fader is resident, but look it up again: nothing here may outlive a torn-down engine.
    while ((fader = BaseSystem::FadeManager::instance()) != nullptr && fader->IsFading()) {
        co_await Platform::NextFrame();
    }
    // Also reached when the fader disappears during the fade, so the scene change still goes
    // ahead.
    Platform::SceneManager::LoadScene(name);
}

// Overwrites the layer of the entire subtree without keeping the old ones, so a tree with mixed
// layers cannot be restored by a second call.
void CommonExtensions::AllLayerChange(Platform::SceneObject& obj, int32_t layer) {
    obj.layer(layer);
    Platform::Transform& t = obj.transform();
    for (int32_t i = 0; i < t.childCount(); ++i) AllLayerChange(t.GetChild(i)->gameObject(), layer);
}

void CommonExtensions::DebugLog(std::string_view /*str*/) {}

void CommonExtensions::ErrorLog(std::string_view /*str*/) {}

}  // namespace Cupidora
