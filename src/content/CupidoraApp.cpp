#include "content/CupidoraApp.h"

#include "app/InitializeSystem.h"
#include "app/RenderManager.h"
#include "app/SystemManager.h"
#include "content/ActorTemplate.h"
#include "content/Scenes.h"
#include "input/InputManager.h"
#include "services/AppEnv.h"
#include "services/FadeManager.h"
#include "services/LocalizeTextManager.h"
#include "services/LocalSaveData.h"

namespace Cupidora::Content {

Platform::AppDefinition MakeApp() {
    Platform::AppDefinition app;
    app.firstScene = "Logo";
    app.startupHooks.emplace_back(&BaseSystem::InitializeSystem::RuntimeInitializeApplication);
    // Every static the framework keeps, back to its start value once a run's objects are gone,
    // so that the next boot in this process starts as a new process would.
    app.resetHooks.emplace_back(&BaseSystem::SystemManager::ResetStatics);
    app.resetHooks.emplace_back(&BaseSystem::InputManager::ResetStatics);
    app.resetHooks.emplace_back(&BaseSystem::RenderManager::ResetStatics);
    app.resetHooks.emplace_back(&BaseSystem::FadeManager::ResetStatics);
    app.resetHooks.emplace_back(&BaseSystem::LocalizeTextManager::ResetStatics);
    app.resetHooks.emplace_back(&BaseSystem::AppEnv::ResetStatics);
    app.resetHooks.emplace_back(&Quillkit::LocalSaveData::ResetStatics);
    RegisterScenes(app);
    app.templates.push_back({"Actor", &ActorTemplate::BuildActor});
    return app;
}

}  // namespace Cupidora::Content
