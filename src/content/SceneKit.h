#pragma once

#include "platform/core/SceneObject.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

#include <cstdint>
#include <memory>

namespace Cupidora::Content {

// The pieces most scenes are made of, placed as a scene editor would place them.
class SceneKit {
public:
    SceneKit() = delete;

    // The scene's camera, tagged "MainCamera".
    static Platform::Camera& MakeMainCamera(Platform::Color background);
    // A portrait UI canvas laid out for the game canvas size, taking pointer events.
    static Platform::Canvas& MakeGameCanvas(const char* name, int32_t sortingOrder);
    // An image of `size` canvas units at `position` from the canvas centre.
    static Platform::Image& MakeImage(Platform::Canvas& canvas, const char* name, Platform::Vector2 position,
                                      Platform::Vector2 size, std::shared_ptr<Platform::Sprite> sprite);
    // A flat square of lit ground, `size` units a side, centred under `centre`.
    static Platform::SceneObject& MakeGround(Platform::Vector3 centre, float size, Platform::Color color);
    // A lit rounded box standing on the ground: `centre` of its base, `size` its full size.
    static Platform::SceneObject& MakeBlock(const char* name, Platform::Vector3 baseCentre,
                                            Platform::Vector3 size, Platform::Color color);
};

}  // namespace Cupidora::Content
