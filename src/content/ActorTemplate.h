#pragma once

namespace Platform {
class SceneObject;
}

namespace Cupidora::Content {

// The actor template: a model object ("character") carrying a body on joints, every look piece
// as a child of its joint with its own shared mesh, the parts of pieces that span several joints
// (see PieceMirror), and a Character on the root with every piece and the model object wired.
// The look parameters keep their defaults: whoever copies the template sets them.
class ActorTemplate {
public:
    // The joints' object names, under the model object.
    static constexpr const char* kModel = "character";

    // Builds the actor under `root` (an AppDefinition::TemplateBuilder).
    static void BuildActor(Platform::SceneObject& root);
};

}  // namespace Cupidora::Content
