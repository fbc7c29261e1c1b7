#pragma once

#include "appearance/Character.h"
#include "platform/core/SceneObject.h"

#include <concepts>

namespace Cupidora::Content {

// The actor template: a model object ("character") carrying a body on joints, every look piece
// as a child of its joint with its own shared mesh, the parts of pieces that span several joints
// (see PieceMirror), an Animator on the model object with the shared controller
// (ActorAnimation), and a Character on the root with every piece, the model object and the
// animator wired. The Character may be any actor kind derived from it (BuildActorAs), so one
// body serves every kind.
// The look parameters keep their defaults: whoever copies the template sets them.
class ActorTemplate {
public:
    // The model object's name; the joints hang under it.
    static constexpr const char* kModel = "character";

    // Builds the actor under `root` with a plain Character (an AppDefinition::TemplateBuilder).
    static void BuildActor(Platform::SceneObject& root) { BuildActorAs<Character>(root); }

    // Builds the actor under `root` with an actor kind T; returns T for the caller to add to.
    template <std::derived_from<Character> T>
    static T& BuildActorAs(Platform::SceneObject& root) {
        T& actor = root.AddComponent<T>();
        BuildBody(root, actor);
        return actor;
    }

private:
    // The model object, joints, pieces, animator and piece mirror, wired into `character`.
    static void BuildBody(Platform::SceneObject& root, Character& character);
};

}  // namespace Cupidora::Content
