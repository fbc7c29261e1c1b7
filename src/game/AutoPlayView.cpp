#include "game/AutoPlayView.h"

#include "game/CharacterManager.h"
#include "game/CommonDefines.h"
#include "game/Female.h"
#include "game/FinalWindow.h"
#include "game/GameManager.h"
#include "game/Male.h"
#include "game/ReadyWindow.h"
#include "game/StageTable.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"

#include <algorithm>

namespace Cupidora {
namespace {

using Platform::SceneObject;
using Platform::Vector3;

AutoPlayView::Stage StageOf(GameManager::Sequence sequence) {
    switch (sequence) {
        case GameManager::Sequence::Start:
        case GameManager::Sequence::Load:
            return AutoPlayView::Stage::Loading;
        case GameManager::Sequence::Ready:
            return AutoPlayView::Stage::Ready;
        case GameManager::Sequence::Game:
            return AutoPlayView::Stage::Game;
        case GameManager::Sequence::Check:
            return AutoPlayView::Stage::Check;
        case GameManager::Sequence::Result:
        case GameManager::Sequence::Timeout:
            return AutoPlayView::Stage::Ended;
    }
    return AutoPlayView::Stage::None;
}

// The middle of the object's collider in the world; its position when it has none.
Vector3 ColliderMiddle(const SceneObject& object) {
    const Platform::Transform& t = object.transform();
    if (const auto* box = object.GetComponent<Platform::BoxCollider>())
        return t.TransformPoint(box->center());
    if (const auto* capsule = object.GetComponent<Platform::CapsuleCollider>())
        return t.TransformPoint(capsule->center());
    if (const auto* sphere = object.GetComponent<Platform::SphereCollider>())
        return t.TransformPoint(sphere->center());
    return t.position();
}

}  // namespace

void AutoPlayView::Read(Platform::Engine& engine) {
    scene = engine.activeSceneSerial();
    stage = Stage::None;
    camera = Platform::Camera::main();
    readyWindow = nullptr;
    finalWindow = nullptr;
    finalWindowOpen = false;
    finalWindowClosing = false;
    hasDropPoint = false;
    heroineMaleId = -1;
    heroineHobbies.clear();
    // Resized rather than cleared, so that every suitor's hobby list keeps its storage.
    size_t count = 0;

    GameManager* game = GameManager::Instance();
    if (game != nullptr) {
        stage = StageOf(game->GetCurrentSequence());
        if (StageTable* right = game->stageTableMale()) {
            if (SceneObject* pointer = right->pointerObj()) {
                hasDropPoint = true;
                dropPoint = pointer->transform().position();
            }
        }
    }
    if (CharacterManager* roster = CharacterManager::Instance(); roster != nullptr && game != nullptr) {
        if (Female* heroine = roster->female()) {
            heroineMaleId = heroine->maleId();
            heroineHobbies.assign(heroine->hobbyList().begin(), heroine->hobbyList().end());
        }
        for (const auto& handle : roster->maleList()) {
            Male* male = handle.get();
            if (male == nullptr) continue;
            if (suitors.size() <= count) suitors.emplace_back();
            Suitor& s = suitors[count++];
            SceneObject& object = male->gameObject();
            s.object = &object;
            s.maleId = male->maleId();
            s.hobbies.assign(male->hobbyList().begin(), male->hobbyList().end());
            s.aim = ColliderMiddle(object);
            s.picked = object.layer() == CommonDefines::OBJ_LAYER_SELECTCHARA;
        }
    }
    suitors.resize(count);

    // The windows are copied into the scene as roots.
    const Platform::Scene& active = engine.activeScene();
    for (size_t i = 0; i < active.rootCount(); ++i) {
        SceneObject& object = *active.GetRoot(i);
        if (!object.activeInHierarchy()) continue;
        if (object.GetComponent<ReadyWindow>() != nullptr) readyWindow = &object;
        if (const auto* window = object.GetComponent<FinalWindow>()) {
            finalWindow = &object;
            finalWindowOpen = window->isEndAnimation;
            finalWindowClosing = window->m_routineDestroy.has_value();
        }
    }
}

const AutoPlayView::Suitor* AutoPlayView::FindSuitor(int32_t maleId) const {
    for (const Suitor& s : suitors) {
        if (s.maleId == maleId) return &s;
    }
    return nullptr;
}

int32_t AutoPlayView::SharedHobbies(const Suitor& suitor) const {
    int32_t shared = 0;
    for (int32_t hobby : heroineHobbies) {
        shared +=
            std::find(suitor.hobbies.begin(), suitor.hobbies.end(), hobby) != suitor.hobbies.end() ? 1 : 0;
    }
    return shared;
}

}  // namespace Cupidora
