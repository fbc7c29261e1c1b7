/*
 * Forwards scene requests to the current engine, and gives a null operation or an empty name when
 * there is none.
 */
#include "platform/core/SceneManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace Platform {

// True means the engine gave back an operation; the scene itself may still be loading.
bool SceneManager::LoadScene(const std::string& name) { return LoadSceneAsync(name) != nullptr; }

AsyncOperationPtr SceneManager::LoadSceneAsync(const std::string& name) {
    Engine* engine = Engine::Current();
    if (engine == nullptr) {
        Log::Error("Scene '" + name + "' cannot load: no engine is running");
        return nullptr;
    }
    return engine->RequestSceneLoad(name);
}

std::string SceneManager::ActiveSceneName() {
    Engine* engine = Engine::Current();
    return engine != nullptr ? engine->activeScene().name() : std::string();
}

}  // namespace Platform
