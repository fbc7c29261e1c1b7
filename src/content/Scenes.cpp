#include "content/Scenes.h"

#include "platform/Camera.h"
#include "platform/SceneObject.h"

namespace Cupidora::Content {
namespace {

// A camera and nothing else.
void BuildEmpty() {
    Platform::SceneObject& camera = Platform::SceneObject::Create("Main Camera");
    camera.tag("MainCamera");
    camera.AddComponent<Platform::Camera>();
}

}  // namespace

void RegisterScenes(Platform::AppDefinition& app) { app.scenes.push_back({"Empty", BuildEmpty}); }

}  // namespace Cupidora::Content
