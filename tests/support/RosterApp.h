#pragma once

#include "content/ActorTextures.h"
#include "content/CupidoraApp.h"
#include "game/CharacterManager.h"
#include "platform/core/AppDefinition.h"
#include "platform/core/SceneObject.h"

namespace TestSupport {

// The game's application with one more scene, "RosterOnly": a roster holding the generated
// texture sets and nothing else, for actors the test copies itself.
inline Platform::AppDefinition RosterApp() {
    Platform::AppDefinition app = Cupidora::Content::MakeApp();
    app.scenes.push_back(
        {"RosterOnly", [] {
             auto& roster =
                 Platform::SceneObject::Create("CharacterManager").AddComponent<Cupidora::CharacterManager>();
             Cupidora::Content::ActorTextures::FillTextureSets(roster);
         }});
    return app;
}

}  // namespace TestSupport
