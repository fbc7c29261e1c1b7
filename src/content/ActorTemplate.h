#pragma once

namespace Platform {
class SceneObject;
}

namespace Cupidora::Content {

// The actor template: a model object ("character") carrying a body on joints, every look piece
// as a child of its joint with its own shared mesh, the parts of pieces that span several joints
// (see PieceMirror), an Animator on the model object with the shared controller
// (ActorAnimation), and a Character on the root with every piece, the model object and the
// animator wired.
// The look parameters keep their defaults: whoever copies the template sets them.
class ActorTemplate {
public:
    // The model object's name; the joints hang under it.
    static constexpr const char* kModel = "character";

    // Builds the actor under `root` (an AppDefinition::TemplateBuilder).
    static void BuildActor(Platform::SceneObject& root);
};

}  // namespace Cupidora::Content
