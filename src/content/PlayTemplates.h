#pragma once

#include "platform/core/AppDefinition.h"
#include "platform/core/SceneObject.h"

namespace Cupidora::Content {

// The play's object templates: the suitor, the heroine and the two reaction icons.
class PlayTemplates {
public:
    PlayTemplates() = delete;

    static constexpr const char* kMale = "Male";
    static constexpr const char* kFemale = "Female";
    static constexpr const char* kFaceIcon = "FaceIcon";
    static constexpr const char* kHeartIcon = "HeartIcon";

    static void Register(Platform::AppDefinition& app);

    static void BuildMale(Platform::SceneObject& root);
    static void BuildFemale(Platform::SceneObject& root);
    static void BuildFaceIcon(Platform::SceneObject& root);
    static void BuildHeartIcon(Platform::SceneObject& root);
};

}  // namespace Cupidora::Content
