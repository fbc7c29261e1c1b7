#include "content/Scenes.h"

#include "appearance/Character.h"
#include "content/ActorTextures.h"
#include "content/AppearanceScenes.h"
#include "content/AssetCache.h"
#include "content/GameScene.h"
#include "content/LogoArt.h"
#include "content/PixelPainter.h"
#include "content/SampleScenes.h"
#include "content/SceneKit.h"
#include "game/CharacterManager.h"
#include "game/LogoScene.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/ui/Image.h"
#include "samples/BootScene.h"
#include "samples/GLDrawTest.h"
#include "samples/SampleInput.h"

namespace Cupidora::Content {
namespace {

using Platform::Color;
using Platform::SceneObject;
using Platform::Vector2;
using Platform::Vector3;

// A camera and nothing else.
void BuildEmpty() { SceneKit::MakeMainCamera(Color{0.19f, 0.30f, 0.47f, 1.0f}); }

// The title and the studio mark on a cream backdrop, faded in and out by the logo sequence.
void BuildLogo() {
    SceneKit::MakeMainCamera(Color{1.0f, 0.96f, 0.90f, 1.0f});
    Platform::Canvas& canvas = SceneKit::MakeGameCanvas("LogoCanvas", 0);
    Platform::Image& title =
        SceneKit::MakeImage(canvas, "Title", {0, 120}, {460, 575}, LogoArt::TitleSprite());
    Platform::Image& mark =
        SceneKit::MakeImage(canvas, "StudioMark", {0, -390}, {150, 188}, LogoArt::StudioMarkSprite());
    auto& logo = SceneObject::Create("LogoScene").AddComponent<Logo::LogoScene>();
    logo.m_images = {&title, &mark};
}

// What the input sample draws under a finger: a soft ring with a dot, 32 pixels, drawn 5 times
// as large.
std::shared_ptr<Platform::Texture> MakeTouchMarker() {
    return AssetCache::Get<Platform::Texture>("texture/TouchMarker", [] {
        PixelPainter p(32, 32);
        p.Fill(PixelPainter::Ring({16, 16}, 12, 2.5f), Color{1.0f, 0.45f, 0.6f, 0.9f});
        p.Fill(PixelPainter::Circle({16, 16}, 4), Color{1.0f, 1.0f, 1.0f, 0.9f});
        return p.ToTexture("TouchMarker");
    });
}

// Shows what the input manager sees, with the last flick drawn over the frame.
void BuildSampleInput() {
    Platform::Camera& camera = SceneKit::MakeMainCamera(Color{0.16f, 0.18f, 0.26f, 1.0f});
    auto& lines = camera.gameObject().AddComponent<BaseSample::GLDrawTest>();
    lines.m_mat = std::make_shared<Platform::Material>(Platform::Shader::Find("Cupidora/Unlit"), "Lines");
    auto& sample = SceneObject::Create("SampleInput").AddComponent<BaseSample::SampleInput>();
    sample.m_touchImage = MakeTouchMarker();
    sample.m_glDrawTest = &lines;
}

// Five random actors in a row facing the camera, close enough for screenshots of their looks:
// men with each hair style and two women, each dressed by its own draws.
void BuildActorCloseUp() {
    Platform::Camera& camera = SceneKit::MakeMainCamera(Color{0.98f, 0.90f, 0.80f, 1.0f});
    // Far back and narrow, so that the whole row of 5.6 units fits the portrait screen's width
    // (about 200 pixels an actor at 720 x 1280, the size they have in play).
    camera.transform().position({0.0f, 0.9f, -18.5f});
    camera.fieldOfView(30.0f);
    SceneKit::MakeGround({0.0f, 0.0f, 8.0f}, 60.0f, Color{0.70f, 0.86f, 0.55f, 1.0f});
    auto& roster = SceneObject::Create("CharacterManager").AddComponent<CharacterManager>();
    ActorTextures::FillTextureSets(roster);
    Platform::Engine* engine = Platform::Engine::Current();
    if (engine == nullptr) return;
    struct Cast {
        Character::SexEnum sex;
        int32_t maleHair;
    };
    constexpr Cast kCast[] = {{Character::SexEnum::Male, 0},
                              {Character::SexEnum::Female, 0},
                              {Character::SexEnum::Male, 1},
                              {Character::SexEnum::Female, 1},
                              {Character::SexEnum::Male, 2}};
    for (size_t i = 0; i < std::size(kCast); ++i) {
        SceneObject* actor = engine->Instantiate("Actor", nullptr);
        if (actor == nullptr) return;
        actor->name("Actor" + std::to_string(i));
        actor->transform().position({(static_cast<float>(i) - 2.0f) * 1.2f, 0.0f, 0.0f});
        auto* character = actor->GetComponent<Character>();
        if (character == nullptr) continue;
        character->m_random = true;
        character->m_sexEnum = kCast[i].sex;
        character->m_maleHair = kCast[i].maleHair;
    }
}

}  // namespace

void RegisterScenes(Platform::AppDefinition& app) {
    // The boot menu lists every scene a tester can visit, in this order.
    const std::vector<Boot::SceneMenu> menu{{"Game", "Game"},
                                            {"Game (demo cast)", "GameDemo"},
                                            {"Logo", "Logo"},
                                            {"Input sample", "SampleInput"},
                                            {"Save-store sample", "SampleLocalSaveData"},
                                            {"Banner scroll sample", "SampleBannerScroll"},
                                            {"Catalogue", "Catalogue"},
                                            {"Outfit cycler", "OutfitCycler"},
                                            {"Waypoint test", "WaypointTest"},
                                            {"Character sample", "CharacterSample"},
                                            {"Actor close-up", "ActorCloseUp"}};
    app.scenes.push_back({"Boot", [menu] {
                              SceneKit::MakeMainCamera(Color{0.12f, 0.12f, 0.16f, 1.0f});
                              SceneObject::Create("BootScene").AddComponent<Boot::BootScene>().m_menuTable =
                                  menu;
                          }});
    app.scenes.push_back({"Empty", BuildEmpty});
    app.scenes.push_back({"Logo", BuildLogo});
    app.scenes.push_back({"Game", [] { GameScene::Build(false); }});
    app.scenes.push_back({"GameDemo", [] { GameScene::Build(true); }});
    app.scenes.push_back({"SampleInput", BuildSampleInput});
    app.scenes.push_back({"ActorCloseUp", BuildActorCloseUp});
    AppearanceScenes::Register(app);
    SampleScenes::Register(app);
}

}  // namespace Cupidora::Content
