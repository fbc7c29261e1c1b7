#include "content/GameScene.h"

#include "app/SafeAreaPadding.h"
#include "content/ActorTextures.h"
#include "content/AssetCache.h"
#include "content/MeshBuilder.h"
#include "content/PlayArt.h"
#include "content/PlaySounds.h"
#include "content/PlayTemplates.h"
#include "content/PlayWindows.h"
#include "content/SceneKit.h"
#include "game/CameraController.h"
#include "game/CharacterManager.h"
#include "game/CommonDefines.h"
#include "game/DropMarker.h"
#include "game/GameManager.h"
#include "game/HeartMater.h"
#include "game/SoundManager.h"
#include "game/StageTable.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

namespace Cupidora::Content {

using Platform::Color;
using Platform::SceneObject;
using Platform::Vector2;
using Platform::Vector3;

namespace {

// The camera looks straight ahead from above the crowd; the podiums float in front of it.
constexpr Vector3 kCameraStart{0.5f, 4.67f, -3.54f};
constexpr float kFieldOfView = 72.0f;
// Puts the crowd's feet on the ground (y = 0), in front of the camera.
constexpr Vector3 kRosterPosition{0.0f, 4.5f, -1.5f};
constexpr float kPodiumScale = 0.8f;
// A dragged suitor hangs from the finger by his chest: his feet are this far below the finger's
// world point, so the finger stays on him from the crowd (where he is large) to the podium.
constexpr float kHoldAboveFeet = 0.6f;
// The drop arrow's tip over the podium's pointer, in podium units. The arrow is where the finger
// goes: with the finger anywhere on it, the held suitor's feet are seen on the podium's top.
constexpr float kArrowHeight = 0.73f;
// Above the balloons (10), below the reaction icons (20).
constexpr int32_t kArrowOrder = 15;

void AddMesh(SceneObject& object, const std::shared_ptr<Platform::Mesh>& mesh, Color color,
             const char* name) {
    object.AddComponent<Platform::MeshFilter>().sharedMesh(mesh);
    auto material = std::make_shared<Platform::Material>(Platform::Shader::Find("Cupidora/Lit"), name);
    material->color(color);
    object.AddComponent<Platform::MeshRenderer>().sharedMaterial(material);
}

// A round podium whose top is where an actor stands (y = 1.04), with a gold rim.
StageTable& MakePodium(const char* name, Platform::Transform& camera, Vector3 position, Color color) {
    SceneObject& table = SceneObject::Create(name, &camera);
    table.transform().localPosition(position);
    // Smaller than life, so the couple still fits the screen when it glides to the front.
    table.transform().localScale({kPodiumScale, kPodiumScale, kPodiumScale});
    const auto body = AssetCache::Get<Platform::Mesh>(AssetCache::Key("mesh", name), [name] {
        MeshBuilder builder;
        builder.Lathe({0.0f, 1.04f, 0.0f},
                      {{0.0f, -0.16f}, {0.3f, -0.16f}, {0.4f, -0.06f}, {0.42f, 0.0f}, {0.0f, 0.0f}},
                      MeshBuilder::Solid({0.5f, 0.5f}, {0.5f, 0.5f}), 24);
        return builder.Build(name);
    });
    AddMesh(table, body, color, name);
    SceneObject& rim = SceneObject::Create("Rim", &table.transform());
    const auto ring = AssetCache::Get<Platform::Mesh>("mesh/PodiumRim", [] {
        MeshBuilder builder;
        builder.Torus({0.0f, 1.02f, 0.0f}, 0.3f, 0.025f, MeshBuilder::Solid({0.5f, 0.5f}, {0.5f, 0.5f}), 24,
                      6);
        return builder.Build("PodiumRim");
    });
    AddMesh(rim, ring, Color{1.0f, 0.8f, 0.35f, 1.0f}, "PodiumRim");
    return table.AddComponent<StageTable>();
}

// Where a dragged suitor's feet must be let go: a ring on the podium and an arrow over it.
SceneObject& MakeDropMarker(StageTable& table) {
    SceneObject& pointer = SceneObject::Create("Pointer", &table.transform());
    pointer.transform().localPosition({0.0f, 1.04f, -0.25f});
    pointer.AddComponent<DropMarker>();
    SceneObject& ring = SceneObject::Create("Ring", &pointer.transform());
    const auto mesh = AssetCache::Get<Platform::Mesh>("mesh/DropRing", [] {
        MeshBuilder builder;
        builder.Torus({0.0f, 0.01f, 0.0f}, 0.18f, 0.03f, MeshBuilder::Solid({0.5f, 0.5f}, {0.5f, 0.5f}), 20,
                      6);
        return builder.Build("DropRing");
    });
    AddMesh(ring, mesh, Color{1.0f, 0.45f, 0.65f, 1.0f}, "DropRing");
    SceneObject& arrow = SceneObject::Create("Arrow", &pointer.transform());
    arrow.transform().localPosition({0.0f, kArrowHeight, 0.0f});
    auto& sprite = arrow.AddComponent<Platform::SpriteRenderer>();
    sprite.sprite(PlayArt::DropArrow());
    // Over the crowd's balloons, which pass behind it as the view slides.
    sprite.sortingOrder(kArrowOrder);
    return pointer;
}

void MakeScenery() {
    SceneKit::MakeGround({5.5f, 0.0f, 10.0f}, 70.0f, Color{0.55f, 0.80f, 0.46f, 1.0f});
    // A path of pale stones the crowd stands on, and hedges behind it.
    SceneKit::MakeBlock("Promenade", {5.5f, -0.05f, 4.5f}, {40.0f, 0.06f, 4.2f},
                        Color{0.96f, 0.88f, 0.80f, 1.0f});
    for (int i = 0; i < 9; ++i) {
        const float x = -6.0f + 3.2f * static_cast<float>(i);
        SceneKit::MakeBlock("Hedge", {x, 0.0f, 9.5f}, {2.8f, 1.3f, 1.0f}, Color{0.30f, 0.62f, 0.38f, 1.0f});
    }
    // Clouds far off in the sky, drifting nowhere.
    constexpr Vector3 kClouds[] = {{-4.0f, 14.0f, 40.0f},
                                   {6.0f, 18.0f, 40.0f},
                                   {15.0f, 13.0f, 40.0f},
                                   {24.0f, 17.0f, 40.0f},
                                   {1.0f, 22.0f, 40.0f}};
    for (const Vector3& at : kClouds) {
        SceneObject& cloud = SceneObject::Create("Cloud");
        cloud.transform().position(at);
        cloud.transform().localScale({9.0f, 9.0f, 1.0f});
        cloud.AddComponent<Platform::SpriteRenderer>().sprite(PlayArt::SkyCloud());
    }
}

CharacterManager& MakeRoster(bool demo) {
    SceneObject& object = SceneObject::Create("CharacterManager");
    object.transform().position(kRosterPosition);
    auto& roster = object.AddComponent<CharacterManager>();
    ActorTextures::FillTextureSets(roster, ActorTextures::Painting::WhenWorn);
    roster.m_hobbyIcons = PlayArt::HobbyIcons();
    roster.m_faceIcons = PlayArt::FaceIcons();
    roster.m_faceIconTemplate = PlayTemplates::kFaceIcon;
    roster.m_heartIconTemplate = PlayTemplates::kHeartIcon;
    roster.m_maleTemplate = PlayTemplates::kMale;
    roster.m_femaleTemplate = PlayTemplates::kFemale;
    roster.m_demo = demo;
    return roster;
}

// Five suitors in one row and a heroine on the left podium, as a demo scene places them.
void PlaceDemoCast(CharacterManager& roster, StageTable& left) {
    Platform::Engine* engine = Platform::Engine::Current();
    if (engine == nullptr) return;
    for (int i = 0; i < 5; ++i) {
        SceneObject* copy = engine->Instantiate(PlayTemplates::kMale, &roster.transform());
        if (copy == nullptr) continue;
        copy->transform().localPosition({2.0f * static_cast<float>(i) + 1.0f, -4.5f, 5.0f});
        roster.m_demoMales.emplace_back(copy->GetComponent<Male>());
    }
    if (SceneObject* heroine = engine->Instantiate(PlayTemplates::kFemale, &left.transform())) {
        heroine->transform().localPosition({0.0f, 1.04f, 0.0f});
        roster.m_demoFemale = heroine->GetComponent<Female>();
    }
}

SceneObject& MakeUi(const char* name, Platform::Transform& parent, Vector2 anchor, Vector2 position,
                    Vector2 size) {
    SceneObject& object = SceneObject::Create(name, &parent);
    auto& rect = Platform::RectTransform::Of(object);
    rect.anchorMin = anchor;
    rect.anchorMax = anchor;
    rect.anchoredPosition(position);
    rect.sizeDelta = size;
    return object;
}

// The clock at the top and the heart gauge under it, inside the safe area.
void MakeHud(GameManager& game) {
    Platform::Canvas& canvas = SceneKit::MakeGameCanvas("HudCanvas", 0);
    SceneObject& safe = SceneObject::Create("SafeArea", &canvas.transform());
    Platform::RectTransform::Of(safe).Stretch();
    safe.AddComponent<BaseSystem::SafeAreaPadding>();

    SceneObject& time = MakeUi("TimeText", safe.transform(), {0.5f, 1.0f}, {0.0f, -78.0f}, {360.0f, 120.0f});
    auto& label = time.AddComponent<Platform::TextLabel>();
    label.fontSize = 92.0f;
    label.bold = true;
    label.color = Color{1.0f, 1.0f, 1.0f, 1.0f};
    label.outlineColor = Color{0.55f, 0.20f, 0.40f, 1.0f};
    label.text("00:40");
    time.SetActive(false);
    game.m_timeText = &label;

    // The gauge hangs in a screen-high frame from the safe area's top: it keeps its place under
    // the clock on any screen, and the success glide's end (0, -1000) from the frame's middle
    // takes it below the screen.
    SceneObject& holder = MakeUi("GaugeFrame", safe.transform(), {0.5f, 1.0f}, {0.0f, 0.0f},
                                 {CommonDefines::GAME_CANVAS_WIDTH, CommonDefines::GAME_CANVAS_HEIGHT});
    Platform::RectTransform::Of(holder).pivot = {0.5f, 1.0f};
    SceneObject& gauge =
        MakeUi("HeartGauge", holder.transform(), {0.5f, 0.5f}, {0.0f, 432.0f}, {124.0f, 124.0f});
    auto& frame = gauge.AddComponent<Platform::Image>();
    frame.sprite = PlayArt::GaugeFrame();
    frame.raycastTarget = false;
    SceneObject& fill = SceneObject::Create("Fill", &gauge.transform());
    Platform::RectTransform::Of(fill).Stretch();
    auto& image = fill.AddComponent<Platform::Image>();
    image.sprite = PlayArt::GaugeFill();
    image.type = Platform::Image::Type::Filled;
    image.fillMethod = Platform::Image::FillMethod::Vertical;
    image.fillOrigin = static_cast<int32_t>(Platform::Image::Origin::Bottom);
    image.raycastTarget = false;
    auto& mater = gauge.AddComponent<HeartMater>();
    mater.m_image = &image;
    game.m_heartMater = &mater;
}

void MakeSound() {
    SceneObject& object = SceneObject::Create("SoundManager");
    auto& source = object.AddComponent<Platform::AudioSource>();
    source.playOnAwake = false;
    auto& sound = object.AddComponent<SoundManager>();
    sound.m_audioClips = {PlaySounds::MaterUp(), PlaySounds::MaterDown(), PlaySounds::Result()};
}

// The art the play puts on objects only later (the balloons and icons over the actors, the
// check's hearts and bubbles, the windows' panel), for the renderer to make ready while the scene
// loads. Named, not made: what the first frame does not show is not painted before it.
void PreloadPlayArt(const CharacterManager& roster) {
    Platform::Engine* engine = Platform::Engine::Current();
    if (engine == nullptr) return;
    Platform::Scene& scene = engine->activeScene();
    using DrawnOn = Platform::Scene::DrawnOn;
    const auto texture = [](const PlayArt::SpriteRef& sprite) {
        return sprite != nullptr ? sprite->texture() : nullptr;
    };
    // The roster's icons are made with it: only their GL copies wait.
    for (const CharacterManager::SpriteList* icons : {&roster.m_hobbyIcons, &roster.m_faceIcons}) {
        for (const PlayArt::SpriteRef& icon : *icons) {
            scene.PreloadTexture([made = texture(icon)] { return made; }, DrawnOn::World);
        }
    }
    scene.PreloadTexture([texture] { return texture(PlayArt::BalloonBody(1)); }, DrawnOn::World);
    scene.PreloadTexture([texture] { return texture(PlayArt::BalloonBody(3)); }, DrawnOn::World);
    scene.PreloadTexture([texture] { return texture(PlayArt::BalloonTail()); }, DrawnOn::World);
    scene.PreloadTexture([texture] { return texture(PlayArt::CheckBubble()); }, DrawnOn::World);
    scene.PreloadTexture([texture] { return texture(PlayArt::Heart()); }, DrawnOn::World);
    scene.PreloadTexture([texture] { return texture(PlayArt::Panel()); }, DrawnOn::Canvas);
}

}  // namespace

void GameScene::Build(bool demo) {
    Platform::Camera& camera = SceneKit::MakeMainCamera(Color{0.66f, 0.86f, 0.98f, 1.0f});
    camera.transform().position(kCameraStart);
    camera.fieldOfView(kFieldOfView);
    camera.gameObject().AddComponent<CameraController>().defaultDistance = {0.0f, -kHoldAboveFeet, 0.0f};
    MakeScenery();

    StageTable& left = MakePodium("StageTableFemale", camera.transform(), {-0.25f, -2.07f, 3.54f},
                                  Color{1.0f, 0.72f, 0.80f, 1.0f});
    StageTable& right = MakePodium("StageTableMale", camera.transform(), {0.616f, -2.07f, 3.54f},
                                   Color{0.72f, 0.84f, 1.0f, 1.0f});
    right.m_pointerObj = &MakeDropMarker(right);

    CharacterManager& roster = MakeRoster(demo);
    SceneObject& controller = SceneObject::Create("GameManager");
    auto& game = controller.AddComponent<GameManager>();
    game.m_stageTableFemale = &left;
    game.m_stageTableMale = &right;
    game.m_readyCanvas = PlayWindows::kReady;
    game.m_timeoutCanvas = PlayWindows::kTimeout;
    game.m_gameclearCanvas = PlayWindows::kGameClear;
    MakeSound();
    MakeHud(game);
    if (demo) PlaceDemoCast(roster, left);
    PreloadPlayArt(roster);
}

}  // namespace Cupidora::Content
