/*
 * Creates the common parts of a scene: a tagged camera, a scaled UI canvas, images on it, and lit
 * ground and blocks. Each call makes a new scene object and returns it or its main component, so
 * that the caller can adjust it further. Ground and block meshes come through AssetCache under
 * keys built from their dimensions, while their materials are made anew on each call.
 */
#include "content/SceneKit.h"

#include "content/AssetCache.h"
#include "content/MeshBuilder.h"
#include "game/CommonDefines.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace Cupidora::Content {

using Platform::Color;
using Platform::SceneObject;
using Platform::Vector2;
using Platform::Vector3;

namespace {

// A new material for each call keeps colours independent: two objects may share a cached mesh and
// still differ in colour.
std::shared_ptr<Platform::Material> LitMaterial(const char* name, Color color) {
    auto material = std::make_shared<Platform::Material>(Platform::Shader::Find("Cupidora/Lit"), name);
    material->color(color);
    return material;
}

}  // namespace

Platform::Camera& SceneKit::MakeMainCamera(Color background) {
    SceneObject& object = SceneObject::Create("Main Camera");
    // The tag marks this as the scene's main camera, so a scene should call this once.
    object.tag("MainCamera");
    Platform::Camera& camera = object.AddComponent<Platform::Camera>();
    camera.backgroundColor(background);
    return camera;
}

Platform::Canvas& SceneKit::MakeGameCanvas(const char* name, int32_t sortingOrder) {
    SceneObject& object = SceneObject::Create(name);
    Platform::Canvas& canvas = object.AddComponent<Platform::Canvas>();
    canvas.sortingOrder = sortingOrder;
    auto& scaler = object.AddComponent<Platform::CanvasScaler>();
    scaler.uiScaleMode = Platform::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {CommonDefines::GAME_CANVAS_WIDTH, CommonDefines::GAME_CANVAS_HEIGHT};
    scaler.matchWidthOrHeight = 0.5f;
    object.AddComponent<Platform::GraphicRaycaster>();
    return canvas;
}

Platform::Image& SceneKit::MakeImage(Platform::Canvas& canvas, const char* name, Vector2 position,
                                     Vector2 size, std::shared_ptr<Platform::Sprite> sprite) {
    SceneObject& object = SceneObject::Create(name, &canvas.transform());
    auto& rect = object.AddComponent<Platform::RectTransform>();
    rect.anchoredPosition(position);
    rect.sizeDelta = size;
    auto& image = object.AddComponent<Platform::Image>();
    image.sprite = std::move(sprite);
    // Images made here let pointer events through; a caller that wants taps on one must turn this
    // on.
    image.raycastTarget = false;
    return image;
}

SceneObject& SceneKit::MakeGround(Vector3 centre, float size, Color color) {
    // The size is in the key because it is baked into the vertices. The colour is not, as it
    // belongs to the material.
    const auto mesh = AssetCache::Get<Platform::Mesh>(AssetCache::Key("mesh", "Ground", {size}), [size] {
        auto square = std::make_shared<Platform::Mesh>("Ground");
        const float h = size * 0.5f;
        // A size of 60 gives h = 30 and corners at plus and minus 30 around the origin. Taken in
        // the order 0, 1, 2, the cross product of the edges points along +y, so the face looks up.
        square->vertices({{-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}});
        square->uv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        square->triangles({0, 1, 2, 0, 2, 3});
        // Has to come after the vertices and triangles, from which the normals are worked out.
        square->RecalculateNormals();
        return square;
    });
    SceneObject& ground = SceneObject::Create("Ground");
    ground.transform().position(centre);
    ground.AddComponent<Platform::MeshFilter>().sharedMesh(mesh);
    ground.AddComponent<Platform::MeshRenderer>().sharedMaterial(LitMaterial("Ground", color));
    return ground;
}

SceneObject& SceneKit::MakeBlock(const char* name, Vector3 baseCentre, Vector3 size, Color color) {
    const auto mesh =
        AssetCache::Get<Platform::Mesh>(AssetCache::Key("mesh/Block", name, {size.x, size.y, size.z}), [&] {
            MeshBuilder builder;
            const Vector3 half = size * 0.5f;
            // A quarter of the smallest half extent, so the rounding fits even a thin block: a
            // size of 4 x 2 x 1 has a smallest half of 0.5 and a radius of 0.125.
            const float radius = std::min({half.x, half.y, half.z}) * 0.25f;
            // Raising the box by half its height puts its underside at y = 0, so the object's
            // position is the centre of its base.
            builder.Box({0.0f, half.y, 0.0f}, half, radius, MeshBuilder::Solid({0.5f, 0.5f}, {0.5f, 0.5f}));
            return builder.Build(name);
        });
    SceneObject& block = SceneObject::Create(name);
    block.transform().position(baseCentre);
    block.AddComponent<Platform::MeshFilter>().sharedMesh(mesh);
    block.AddComponent<Platform::MeshRenderer>().sharedMaterial(LitMaterial(name, color));
    return block;
}

}  // namespace Cupidora::Content
