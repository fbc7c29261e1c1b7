/*
 * Turns the first touch into scrolling the camera or dragging a suitor while the Game sequence
 * runs. Update sends a beginning touch to Pick and an ending one to Release; in between,
 * m_selectCharacter decides between Scroll and SetSelectCharaPosition. Pick saves the suitor's
 * pose in the m_start fields, and Release either leaves him on the right podium or restores that
 * pose.
 */
#include "game/CameraController.h"

#include "game/CharacterManager.h"
#include "game/CommonDefines.h"
#include "game/CommonExtensions.h"
#include "game/GameManager.h"
#include "game/StageTable.h"
#include "input/InputManager.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/physics/Physics.h"

#include <algorithm>

namespace Cupidora {

using Platform::Vector2;
using Platform::Vector3;

namespace {

StageTable* RightTable() {
    GameManager* game = GameManager::Instance();
    return game != nullptr ? game->stageTableMale() : nullptr;
}

}  // namespace

void CameraController::Start() { m_camera = gameObject().GetComponent<Platform::Camera>(); }

void CameraController::Update() {
    GameManager* game = GameManager::Instance();
    BaseSystem::InputManager* input = BaseSystem::InputManager::instance();
    // A successful drop sets the sequence to Check, so this test also ends touch handling until
    // the Game sequence returns.
    if (game == nullptr || game->GetCurrentSequence() != GameManager::Sequence::Game) return;
    if (input == nullptr || input->touchCount() <= 0) return;
    BaseSystem::TouchInfoRecord* record = input->GetTouchInfoRecord(0);
    if (record == nullptr) return;
    const BaseSystem::TouchInfo& info = record->FindRecentInfo(0);
    if (info.IsIllegal()) return;
    if (info.IsBegan()) {
        Pick(info.nativePosition());
    } else if (info.IsEnded()) {
        if (Male* male = m_selectCharacter.get()) Release(*male);
        m_selectCharacter = nullptr;
    } else if (!m_selectCharacter) {
        Scroll(info.nativePosition().x - record->FindRecentInfo(1).nativePosition().x);
    } else {
        SetSelectCharaPosition(info.nativePosition());
    }
}

void CameraController::Pick(Vector2 position) {
    // Cleared before anything can fail: after an early return nothing is selected, and the rest of
    // the same touch scrolls the view.
    m_selectCharacter = nullptr;
    Platform::Camera* camera = m_camera.get();
    if (camera == nullptr) return;
    Platform::RaycastHit hit;
    const Platform::Ray ray = camera->ScreenPointToRay({position.x, position.y, 0.0f});
    // The last argument is a bit mask, not a layer number: layer 10 becomes 1 << 10 = 1024.
    if (!Platform::Physics::Raycast(ray, hit, std::numeric_limits<float>::infinity(),
                                    1 << CommonDefines::OBJ_LAYER_CHARACTER))
        return;
    Platform::SceneObject* object = hit.gameObject();
    if (object == nullptr) return;
    Male* male = object->GetComponent<Male>();
    StageTable* right = RightTable();
    if (male == nullptr) {
        Platform::Log::Error("CameraController: \"" + object->name() +
                             "\" is on the suitors' layer but is no suitor");
        return;
    }
    if (right == nullptr) {
        Platform::Log::Error("CameraController: no right podium to drag a suitor to");
        return;
    }
    m_selectCharacter = male;
    Platform::Transform& t = male->transform();
    // Saved before the reparenting and turning below overwrite the values. The position is in
    // world space, the scale and angles are local, and Release writes them back in the same
    // spaces.
    m_startPos = t.position();
    m_startScale = t.localScale();
    m_startEulerAngle = t.localEulerAngles();
    Platform::SceneObject* model = male->character();
    if (model != nullptr) m_startChildEulerAngle = model->transform().localEulerAngles();
    // The podium becomes his parent for the whole drag; SetSelectCharaPosition and the drop in
    // Release both set local positions that rely on it.
    t.SetParent(&right->transform(), true);
    t.localEulerAngles({0.0f, 0.0f, 0.0f});
    if (model != nullptr) model->transform().localEulerAngles({0.0f, -90.0f, 0.0f});
    SetSelectCharaPosition(position);
    // The new layer takes him out of the pick ray's mask and makes CharacterManager::SetCray pass
    // him over. It stays on after a drop; only putting him back undoes it.
    CommonExtensions::AllLayerChange(male->gameObject(), CommonDefines::OBJ_LAYER_SELECTCHARA);
    Platform::Trace::Emit("pick", {{"male_id", male->maleId()}});
}

void CameraController::Release(Male& male) {
    StageTable* right = RightTable();
    GameManager* game = GameManager::Instance();
    Platform::SceneObject* pointer = right != nullptr ? right->pointerObj() : nullptr;
    Platform::Transform& t = male.transform();
    // A missing podium or pointer yields a huge distance, which fails the drop test and sends him
    // back. Passing the test therefore implies that the podium exists.
    const float d =
        pointer != nullptr ? Vector3::Distance(pointer->transform().position(), t.position()) : 1e9f;
    if (pointer == nullptr) Platform::Log::Error("CameraController: the right podium has no drop pointer");
    // The drop counts below half a world unit: a distance of 0.4 gives 1.6 and passes, while 0.5
    // gives 2.0 and does not.
    if (4.0f * d < 2.0f && game != nullptr) {
        t.localPosition({0.0f, 1.04f, 0.0f});
        t.localScale({0.8f, 0.8f, 0.8f});
        game->m_currentSequence = GameManager::Sequence::Check;
        right->male(&male);
        Platform::Trace::Emit("drop", {{"male_id", male.maleId()}});
        return;
    }
    CommonExtensions::AllLayerChange(male.gameObject(), CommonDefines::OBJ_LAYER_CHARACTER);
    CharacterManager* roster = CharacterManager::Instance();
    // The parent changes first because the scale and angles restored below are relative to it.
    t.SetParent(roster != nullptr ? &roster->transform() : nullptr, true);
    t.position(m_startPos);
    t.localScale(m_startScale);
    t.localEulerAngles(m_startEulerAngle);
    if (Platform::SceneObject* model = male.character())
        model->transform().localEulerAngles(m_startChildEulerAngle);
    Platform::Trace::Emit("put_back", {{"male_id", male.maleId()}});
}

void CameraController::Scroll(float dx) {
    Platform::Transform& t = transform();
    Vector3 p = t.position();
    // The camera moves against the finger. With a speed of 0.4, 10 pixels in a frame of 0.02 s
    // shift x by 0.08, from 5 to 4.92; from 0.52 the result would be 0.44 and is held at the left
    // limit of 0.5.
    p.x = std::min(std::max(p.x - m_moveSpeed * dx * Platform::Time::deltaTime(), m_moveLimitLeft),
                   m_moveLimitRight);
    t.position(p);
}

void CameraController::SetSelectCharaPosition(Vector2 touchPos) {
    Male* male = m_selectCharacter.get();
    StageTable* right = RightTable();
    Platform::Camera* camera = m_camera.get();
    if (male == nullptr || right == nullptr || camera == nullptr) return;
    const float depth = right->transform().localPosition().z;
    const Vector3 p = camera->ScreenToWorldPoint({touchPos.x, touchPos.y, depth}) + defaultDistance;
    Platform::Transform& t = male->transform();
    t.position(p);
    // The finger sets the world position first, then the depth is pinned to -0.5 in the podium's
    // space, so he keeps one depth there wherever the finger goes.
    Vector3 local = t.localPosition();
    local.z = -0.5f;
    t.localPosition(local);
    float s = 1.0f;
    if (Platform::SceneObject* pointer = right->pointerObj()) {
        const Vector3 at = pointer->transform().position();
        // The distance itself serves as the scale, held between 0.8 and 1.2: 3 units away gives
        // 1.2, 1 unit gives 1.0, and 0.3 gives 0.8, the size Release also sets on a drop.
        s = std::max(0.8f, std::min(1.2f, Vector3::Distance({at.x, at.y, -0.5f}, t.position())));
    }
    t.localScale({s, s, s});
}

}  // namespace Cupidora
