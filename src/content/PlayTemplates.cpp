#include "content/PlayTemplates.h"

#include "content/ActorTemplate.h"
#include "content/PlayArt.h"
#include "game/CommonDefines.h"
#include "game/CommonExtensions.h"
#include "game/FaceIcon.h"
#include "game/Female.h"
#include "game/HeartIcon.h"
#include "game/Male.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/SpriteRenderer.h"

namespace Cupidora::Content {

using Platform::SceneObject;
using Platform::SpriteRenderer;
using Platform::Vector3;

namespace {

// Sprites over the actors draw in this order, above the world's own sprites. A balloon's icons
// share its order and sit a hair nearer than its body, so that balloons draw whole, far ones
// first: a nearer balloon covers a farther one, icon and all, instead of showing its icon through.
constexpr int32_t kBalloonOrder = 10;
constexpr int32_t kReactionOrder = 20;

SpriteRenderer& MakeSprite(const char* name, SceneObject& parent, Vector3 position, PlayArt::SpriteRef sprite,
                           int32_t order, float scale = 1.0f) {
    SceneObject& object = SceneObject::Create(name, &parent.transform());
    object.transform().localPosition(position);
    object.transform().localScale({scale, scale, scale});
    auto& renderer = object.AddComponent<SpriteRenderer>();
    renderer.sprite(std::move(sprite));
    renderer.sortingOrder(order);
    return renderer;
}

// A thought balloon with `slots` icon slots on its body, hidden until the actor thinks. The
// parts are drawn for the right of the actor, flipped, as the balloon's mirroring expects. Where
// they are made is over the actor's head, above the tallest hat: a Middle balloon stays there.
Balloon& MakeBalloon(SceneObject& actor, int slots, Balloon::LinePositionEnum line) {
    SceneObject& object = SceneObject::Create("Balloon", &actor.transform());
    auto& balloon = object.AddComponent<Balloon>();
    balloon.m_linePositionEnum = line;
    SpriteRenderer& body =
        MakeSprite("Body", object, {0.05f, 2.0f, -0.2f}, PlayArt::BalloonBody(slots), kBalloonOrder);
    body.flipX(true);
    SpriteRenderer& tail =
        MakeSprite("Tail", object, {-0.02f, 2.0f, -0.2f}, PlayArt::BalloonTail(), kBalloonOrder);
    tail.flipX(true);
    balloon.m_balloons = {&body.gameObject(), &tail.gameObject()};
    const float spacing = 0.52f;
    for (int i = 0; i < slots; ++i) {
        const float x = (static_cast<float>(i) - static_cast<float>(slots - 1) * 0.5f) * spacing;
        SpriteRenderer& icon = MakeSprite("Icon", body.gameObject(), {x, 0.4f, -0.01f}, nullptr,
                                          kBalloonOrder, slots == 1 ? 0.56f : 0.5f);
        balloon.m_hobbyIcon.emplace_back(&icon);
    }
    object.SetActive(false);
    return balloon;
}

CheckBalloon& MakeCheckBalloon(SceneObject& actor, Vector3 position) {
    SceneObject& object = SceneObject::Create("CheckBalloon", &actor.transform());
    object.transform().localPosition(position);
    auto& check = object.AddComponent<CheckBalloon>();
    MakeSprite("Bubble", object, {0.0f, 0.0f, 0.0f}, PlayArt::CheckBubble(), kBalloonOrder);
    SpriteRenderer& icon = MakeSprite("Icon", object, {0.0f, 0.5f, -0.01f}, nullptr, kBalloonOrder, 0.55f);
    check.m_hobbyIcon = &icon;
    object.SetActive(false);
    return check;
}

template <class Actor>
Actor& MakeActor(SceneObject& root, Character::SexEnum sex) {
    Actor& actor = ActorTemplate::BuildActorAs<Actor>(root);
    actor.m_random = true;
    actor.m_sexEnum = sex;
    // The body faces the model's -x; a quarter turn shows the face to the camera.
    if (SceneObject* model = actor.character()) model->transform().localEulerAngles({0.0f, -90.0f, 0.0f});
    return actor;
}

}  // namespace

void PlayTemplates::Register(Platform::AppDefinition& app) {
    app.templates.push_back({kMale, &BuildMale});
    app.templates.push_back({kFemale, &BuildFemale});
    app.templates.push_back({kFaceIcon, &BuildFaceIcon});
    app.templates.push_back({kHeartIcon, &BuildHeartIcon});
}

void PlayTemplates::BuildMale(SceneObject& root) {
    Male& male = MakeActor<Male>(root, Character::SexEnum::Male);
    male.m_balloon = &MakeBalloon(root, 1, Balloon::LinePositionEnum::Bottom);
    male.m_checkBalloon = &MakeCheckBalloon(root, {0.5f, 1.7f, -0.3f});
    auto& collider = root.AddComponent<Platform::BoxCollider>();
    collider.center({0.0f, 0.8f, 0.0f});
    collider.size({0.8f, 1.7f, 0.6f});
    CommonExtensions::AllLayerChange(root, CommonDefines::OBJ_LAYER_CHARACTER);
}

void PlayTemplates::BuildFemale(SceneObject& root) {
    Female& female = MakeActor<Female>(root, Character::SexEnum::Female);
    female.m_balloon = &MakeBalloon(root, 3, Balloon::LinePositionEnum::Top);
    female.m_checkBalloon = &MakeCheckBalloon(root, {-0.5f, 1.7f, -0.3f});
    root.transform().localScale({0.8f, 0.8f, 0.8f});
}

void PlayTemplates::BuildFaceIcon(SceneObject& root) {
    root.transform().localPosition({0.0f, 2.15f, -0.4f});
    root.transform().localScale({0.6f, 0.6f, 0.6f});
    auto& renderer = root.AddComponent<SpriteRenderer>();
    renderer.sortingOrder(kReactionOrder);
    auto& icon = root.AddComponent<FaceIcon>();
    // Long enough to read the face before the next comparison.
    icon.m_speed = 0.5f;
    icon.m_existenceTime = 0.8f;
}

void PlayTemplates::BuildHeartIcon(SceneObject& root) {
    root.transform().localPosition({0.0f, 1.0f, -0.4f});
    auto& renderer = root.AddComponent<SpriteRenderer>();
    renderer.sprite(PlayArt::Heart());
    renderer.sortingOrder(kReactionOrder);
    root.AddComponent<HeartIcon>();
}

}  // namespace Cupidora::Content
