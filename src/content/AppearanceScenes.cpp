#include "content/AppearanceScenes.h"

#include "appearance/CharaCheck.h"
#include "appearance/Character.h"
#include "appearance/CharacterSample.h"
#include "appearance/Test_script.h"
#include "appearance/clothing.h"
#include "content/ActorTemplate.h"
#include "content/ActorTextures.h"
#include "content/SceneKit.h"
#include "game/CharacterManager.h"
#include "platform/core/Engine.h"
#include "platform/math/Quaternion.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/physics/BoxCollider.h"

namespace Cupidora::Content {

using Platform::Color;
using Platform::Quaternion;
using Platform::SceneObject;
using Platform::Vector3;

namespace {

constexpr Color kSky{0.98f, 0.90f, 0.80f, 1.0f};
constexpr Color kGrass{0.70f, 0.86f, 0.55f, 1.0f};

CharacterManager& MakeRoster() {
    auto& roster = SceneObject::Create("CharacterManager").AddComponent<CharacterManager>();
    ActorTextures::FillTextureSets(roster);
    return roster;
}

Character* MakeActor(const char* name, Vector3 at) {
    Platform::Engine* engine = Platform::Engine::Current();
    SceneObject* actor = engine != nullptr ? engine->Instantiate("Actor", nullptr) : nullptr;
    if (actor == nullptr) return nullptr;
    actor->name(name);
    actor->transform().position(at);
    return actor->GetComponent<Character>();
}

// The catalogue: women in rows one unit apart, seen from the front and above.
void BuildCatalogue() {
    Platform::Camera& camera = SceneKit::MakeMainCamera(kSky);
    // High and far enough that the first dozen of every row fits the portrait width.
    camera.transform().position({6.0f, 15.0f, -10.5f});
    camera.transform().localEulerAngles({45.0f, 0.0f, 0.0f});
    camera.fieldOfView(55.0f);
    SceneKit::MakeGround({40.0f, 0.0f, 5.0f}, 120.0f, kGrass);
    MakeRoster();
    SceneObject::Create("CharaCheck").AddComponent<CharaCheck>().charaTemplate =
        AppearanceScenes::kCatalogueTemplate;
}

// One actor whose look the cycler redraws every five seconds.
void BuildOutfitCycler() {
    Platform::Camera& camera = SceneKit::MakeMainCamera(kSky);
    camera.transform().position({0.0f, 0.95f, -5.2f});
    camera.fieldOfView(32.0f);
    SceneKit::MakeGround({0.0f, 0.0f, 4.0f}, 30.0f, kGrass);
    const CharacterManager& roster = MakeRoster();
    Character* actor = MakeActor("Model", {0.0f, 0.0f, 0.0f});
    if (actor == nullptr) return;
    // The cycler dresses this model on its own: the actor's own dressing stays off.
    actor->enabled(false);
    auto& cycler = actor->gameObject().AddComponent<clothing>();
    static_cast<ActorPieces&>(cycler) = static_cast<const ActorPieces&>(*actor);
    // Its own sets: the same generated textures the roster holds.
    static_cast<CharacterTextures&>(cycler) = static_cast<const CharacterTextures&>(roster);
    cycler.ani = actor->m_animator;
}

// An actor redressed every frame: a random look each frame.
void BuildCharacterSample() {
    Platform::Camera& camera = SceneKit::MakeMainCamera(kSky);
    camera.transform().position({0.0f, 0.95f, -5.2f});
    camera.fieldOfView(32.0f);
    SceneKit::MakeGround({0.0f, 0.0f, 4.0f}, 30.0f, kGrass);
    MakeRoster();
    Character* actor = MakeActor("Actor", {0.0f, 0.0f, 0.0f});
    if (actor == nullptr) return;
    actor->m_random = true;
    actor->m_maleHair = 0;
    actor->gameObject().AddComponent<CharacterSample>();
}

// A point of the waypoint test: a tagged empty object, with a flat marker on the ground beside it
// in the scene (the point itself may be turned for the action it stands for).
SceneObject& MakePoint(const char* tag, Vector3 at, Color marker) {
    SceneKit::MakeBlock("Marker", at, {0.3f, 0.02f, 0.3f}, marker);
    SceneObject& point = SceneObject::Create(tag);
    point.transform().position(at);
    point.tag(tag);
    return point;
}

SceneObject& MakeObstacle(const char* name, Vector3 baseCentre, Vector3 size, Color color) {
    SceneObject& block = SceneKit::MakeBlock(name, baseCentre, size, color);
    auto& box = block.AddComponent<Platform::BoxCollider>();
    box.center({0.0f, size.y * 0.5f, 0.0f});
    box.size(size);
    block.AddComponent<Platform::NavMeshSource>().kind(Platform::NavMeshSource::Kind::Obstacle);
    return block;
}

// A yard with planters, a bench, a parked van and a crate; points for every action; and a test
// actor wandering between them.
void BuildWaypointTest() {
    Platform::Camera& camera = SceneKit::MakeMainCamera(kSky);
    camera.transform().position({0.0f, 17.0f, -10.0f});
    camera.transform().localEulerAngles({58.0f, 0.0f, 0.0f});
    camera.fieldOfView(55.0f);
    SceneObject& ground = SceneKit::MakeGround({0.0f, 0.0f, 0.0f}, 30.0f, kGrass);
    ground.AddComponent<Platform::NavMeshSource>();
    MakeRoster();

    MakeObstacle("Hedge", {-2.5f, 0.0f, -1.0f}, {1.6f, 0.8f, 1.6f}, Color{0.36f, 0.62f, 0.36f, 1.0f});
    MakeObstacle("Hedge", {2.5f, 0.0f, 1.5f}, {1.6f, 0.8f, 1.6f}, Color{0.36f, 0.62f, 0.36f, 1.0f});
    MakeObstacle("Van", {4.5f, 0.0f, -3.5f}, {2.0f, 1.6f, 3.6f}, Color{0.95f, 0.78f, 0.35f, 1.0f});
    // The bench is not an obstacle: the sitter walks up to it.
    SceneKit::MakeBlock("BenchSeat", {-4.0f, 0.42f, 4.3f}, {2.0f, 0.12f, 0.6f},
                        Color{0.72f, 0.50f, 0.32f, 1.0f});
    SceneKit::MakeBlock("BenchBack", {-4.0f, 0.5f, 4.6f}, {2.0f, 0.6f, 0.1f},
                        Color{0.72f, 0.50f, 0.32f, 1.0f});
    SceneKit::MakeBlock("BenchLeg", {-4.8f, 0.0f, 4.3f}, {0.12f, 0.42f, 0.5f},
                        Color{0.45f, 0.45f, 0.5f, 1.0f});
    SceneKit::MakeBlock("BenchLeg", {-3.2f, 0.0f, 4.3f}, {0.12f, 0.42f, 0.5f},
                        Color{0.45f, 0.45f, 0.5f, 1.0f});
    SceneKit::MakeBlock("Crate", {3.0f, 0.0f, 5.5f}, {0.3f, 0.3f, 0.3f}, Color{0.85f, 0.55f, 0.35f, 1.0f});

    const Color waypoint{1.0f, 1.0f, 1.0f, 1.0f};
    for (const Vector3 at : {Vector3{-5.5f, 0, -5.5f}, Vector3{0.0f, 0, -5.0f}, Vector3{5.5f, 0, 5.5f},
                             Vector3{0.0f, 0, 2.5f}, Vector3{-5.5f, 0, 0.5f}}) {
        MakePoint("waypoint", at, waypoint);
    }
    // A sitter is placed on the point with the test's own local rotation; the point is turned so
    // that the actor then sits upright with its back to the bench, facing the camera.
    SceneObject& seat = MakePoint("sittingpoint", {-4.0f, 0.0f, 3.7f}, Color{0.55f, 0.75f, 1.0f, 1.0f});
    seat.transform().rotation(Quaternion::Euler({180.0f, -90.0f, -90.0f}).inverse());
    // The thief stands at the van's side door, facing it (+x).
    SceneObject& door = MakePoint("stealingpoint", {3.0f, 0.0f, -3.5f}, Color{1.0f, 0.5f, 0.5f, 1.0f});
    door.transform().rotation(Quaternion::Euler({0.0f, -90.0f, 0.0f}) *
                              Quaternion::Euler({0.0f, 180.0f, 0.0f}).inverse());
    MakePoint("pickuppoint", {3.0f, 0.0f, 4.9f}, Color{1.0f, 0.85f, 0.4f, 1.0f});

    Character* actor = MakeActor("TestActor", {0.0f, 0.0f, -2.0f});
    if (actor == nullptr) return;
    actor->m_random = true;
    SceneObject& model = actor->gameObject();
    model.AddComponent<Platform::NavMeshAgent>();
    auto& script = model.AddComponent<Test_script>();
    script.ani = actor->m_animator;
    script.crowbar = actor->crowbar;
    script.walk_speed = 1.2f;
    script.run_speed = 3.0f;
    script.ready = true;
}

}  // namespace

void AppearanceScenes::Register(Platform::AppDefinition& app) {
    app.templates.push_back({kCatalogueTemplate, [](SceneObject& root) {
                                 ActorTemplate::BuildActor(root);
                                 if (auto* character = root.GetComponent<Character>()) {
                                     if (auto* animator = character->m_animator.get())
                                         animator->enabled(false);
                                 }
                             }});
    app.scenes.push_back({"Catalogue", BuildCatalogue});
    app.scenes.push_back({"OutfitCycler", BuildOutfitCycler});
    app.scenes.push_back({"WaypointTest", BuildWaypointTest});
    app.scenes.push_back({"CharacterSample", BuildCharacterSample});
}

}  // namespace Cupidora::Content
