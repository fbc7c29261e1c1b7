/*
 * Gathers what the engine needs to run the game into one definition: the first scene's name, the
 * start-up and reset hooks, the autoplay entry, and the scenes and templates. Hooks are stored as
 * function addresses, so listing one here does not run it.
 */
#include "content/CupidoraApp.h"

#include "app/InitializeSystem.h"
#include "app/RenderManager.h"
#include "app/SystemManager.h"
#include "appearance/ActorPieces.h"
#include "appearance/CharaCheck.h"
#include "appearance/Character.h"
#include "appearance/Test_script.h"
#include "content/ActorTemplate.h"
#include "content/PlayTemplates.h"
#include "content/PlayWindows.h"
#include "content/Scenes.h"
#include "game/AutoPlayer.h"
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
    // Every static the framework and the actors keep, back to its start value once a run's objects
    // are gone, so that the next boot in this process starts as a new process would.
    app.resetHooks.emplace_back(&BaseSystem::SystemManager::ResetStatics);
    app.resetHooks.emplace_back(&BaseSystem::InputManager::ResetStatics);
    app.resetHooks.emplace_back(&BaseSystem::RenderManager::ResetStatics);
    app.resetHooks.emplace_back(&BaseSystem::FadeManager::ResetStatics);
    app.resetHooks.emplace_back(&BaseSystem::LocalizeTextManager::ResetStatics);
    app.resetHooks.emplace_back(&BaseSystem::AppEnv::ResetStatics);
    // A class that gains static state tied to a run needs its own hook in this list, or the old
    // values reach the next boot. The assets in AssetCache have no hook here, as they are kept for
    // the whole process.
    app.resetHooks.emplace_back(&ActorPieces::ResetStatics);
    app.resetHooks.emplace_back(&Character::ResetStatics);
    app.resetHooks.emplace_back(&CharaCheck::ResetStatics);
    app.resetHooks.emplace_back(&Test_script::ResetStatics);
    app.resetHooks.emplace_back(&Quillkit::LocalSaveData::ResetStatics);
    RegisterScenes(app);
    app.autoplay = &Cupidora::AutoPlayer::Create;
    // The appearance scenes instantiate their models by this exact string, so both must change
    // together.
    app.templates.push_back({"Actor", &ActorTemplate::BuildActor});
    // Takes the definition by reference and must run before it is returned.
    PlayTemplates::Register(app);
    PlayWindows::Register(app);
    return app;
}

}  // namespace Cupidora::Content
