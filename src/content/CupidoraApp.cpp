#include "content/CupidoraApp.h"

#include "app/InitializeSystem.h"
#include "app/RenderManager.h"
#include "app/SystemManager.h"
#include "content/ActorTemplate.h"
#include "content/PlayTemplates.h"
#include "content/PlayWindows.h"
#include "content/Scenes.h"
#include "game/AutoPlayer.h"
#include "input/InputManager.h"
#include "services/AppEnv.h"
#include "services/FadeManager.h"
#include "services/LocalizeTextManager.h"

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
    RegisterScenes(app);
    app.autoplay = &Cupidora::AutoPlayer::Create;
    app.templates.push_back({"Actor", &ActorTemplate::BuildActor});
    PlayTemplates::Register(app);
    PlayWindows::Register(app);
    return app;
}

}  // namespace Cupidora::Content
