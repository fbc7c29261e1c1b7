/*
 * Runs the heroine's side of the play from one shared hobby list, which both her thinking balloon
 * and her one-by-one answers read. A suitor therefore has to be chosen before she enters Thinking,
 * or the balloon is filled from the list she held before. The state decides which balloon and
 * animation she has, and her idle gestures run in Thinking alone. During the check, GameManager's
 * routine asks for her answers and reactions and uses the life of her face icon to pace the
 * rounds.
 */
#include "game/Female.h"

#include "game/CharacterManager.h"
#include "game/FaceIcon.h"
#include "game/HeartIcon.h"
#include "game/Male.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <string>

namespace Cupidora {

using Platform::Handle;
using Platform::SceneObject;

// The id is stored before it is looked up, so after a failed lookup maleId() returns the new id
// while the hobby list is still the previous one.
void Female::SetMaleId(int32_t maleId) {
    m_maleId = maleId;
    const CharacterManager* roster = CharacterManager::Instance();
    const Male* male = nullptr;
    // The sign is tested before the cast, since a negative id cast to size_t would become a huge
    // index.
    if (roster != nullptr && maleId >= 0 && static_cast<size_t>(maleId) < roster->maleList().size())
        male = roster->maleList()[static_cast<size_t>(maleId)].get();
    if (male == nullptr) {
        Platform::Log::Error("Female: no suitor " + std::to_string(maleId) + " to take hobbies from");
        return;
    }
    // Copies the pointer, not the hobbies: a later change inside that suitor's list shows up in
    // hers too.
    m_hobbyList = male->m_hobbyList;
}

void Female::SetBalloonHobbyId() {
    if (Balloon* balloon = m_balloon.get()) balloon->SetHobbyId(*m_hobbyList);
}

void Female::ShowBalloon(bool show) {
    if (Balloon* balloon = m_balloon.get()) balloon->gameObject().SetActive(show);
}

// Each case applies its effects at once, and entering the same state again repeats them. None
// changes nothing but the stored state, so balloon and animation stay as they were.
void Female::SetState(FemaleStateEnum state) {
    switch (state) {
        case FemaleStateEnum::Thinking:
            ShowBalloon(true);
            SetBalloonHobbyId();
            break;
        case FemaleStateEnum::Check:
            ShowBalloon(false);
            SetAnimaionState(5);
            break;
        case FemaleStateEnum::Cray:
            ShowBalloon(false);
            SetAnimaionState(51);
            break;
        case FemaleStateEnum::None:
            break;
    }
    m_currentState = state;
}

// Returns the hobby shown, or -1 when index is negative or past the end of her list.
// GameManager::CoCheck relies on that -1 to rule out a match.
int32_t Female::SetCheckBalloon(int32_t index) {
    return CheckBalloon::ShowHobbyAt(m_checkBalloon.get(), *m_hobbyList, index);
}

void Female::SetGoodFaceIcon() { CreateFaceIcon({0}); }

void Female::SetBadFaceIcon() { CreateFaceIcon({1}); }

void Female::CreateFaceIcon(const std::vector<int32_t>& indexs) {
    // One face at a time: a call made while the last icon still exists is dropped, not queued.
    if (m_faceIcon) return;
    const CharacterManager* roster = CharacterManager::Instance();
    Platform::Engine* engine = Platform::Engine::Current();
    if (roster == nullptr || engine == nullptr || indexs.empty()) return;
    SceneObject* icon = engine->Instantiate(roster->faceIconTemplate(), &transform());
    if (icon == nullptr) {
        Platform::Log::Error("Female: no face icon template \"" + roster->faceIconTemplate() + "\"");
        return;
    }
    // Kept before the sprite is checked, so an icon that cannot be given its face still counts as
    // present until it is destroyed.
    m_faceIcon = icon;
    // Picks one entry at random; the good and bad callers pass a single entry, which fixes the
    // face.
    const int32_t index =
        indexs[static_cast<size_t>(Platform::Random::Range(0, static_cast<int32_t>(indexs.size())))];
    const auto& faces = roster->faceIcons();
    auto* face = icon->GetComponent<FaceIcon>();
    if (face == nullptr || index < 0 || static_cast<size_t>(index) >= faces.size()) {
        Platform::Log::Error("Female: face icon " + std::to_string(index) + " cannot be shown");
        return;
    }
    face->SetFaceIcon(faces[static_cast<size_t>(index)]);
}

SceneObject* Female::CreateHeartIcon(float speed, float time, float scale, Platform::Vector3 offset,
                                     Platform::Color color) {
    const CharacterManager* roster = CharacterManager::Instance();
    Platform::Engine* engine = Platform::Engine::Current();
    if (roster == nullptr || engine == nullptr) return nullptr;
    SceneObject* heart = engine->Instantiate(roster->heartIconTemplate(), &transform());
    if (heart == nullptr) {
        Platform::Log::Error("Female: no heart icon template \"" + roster->heartIconTemplate() + "\"");
        return nullptr;
    }
    // A template without a HeartIcon still yields its object, just without these settings.
    if (auto* icon = heart->GetComponent<HeartIcon>()) icon->SetHeartIcon(speed, time, scale, offset, color);
    return heart;
}

// Adds one big and one small heart on opposite sides of her. A heart that could not be created is
// added as an empty handle, which CoHeartIcon drops.
void Female::HeartPair(bool pairA, std::vector<Handle<SceneObject>>& hearts) {
    constexpr float kSpeed = 0.3f;
    constexpr float kLife = 1.5f;
    constexpr Platform::Color kPink{1.0f, 0.38f, 0.94f, 1.0f};
    if (pairA) {
        hearts.emplace_back(CreateHeartIcon(kSpeed, kLife, 0.2f, {-0.38f, -0.59f, 0.0f}, kPink));
        hearts.emplace_back(CreateHeartIcon(kSpeed, kLife, 0.1f, {0.24f, 0.59f, 0.0f}, kPink));
    } else {
        hearts.emplace_back(CreateHeartIcon(kSpeed, kLife, 0.1f, {0.53f, -0.35f, 0.0f}, kPink));
        hearts.emplace_back(CreateHeartIcon(kSpeed, kLife, 0.2f, {-0.7f, 1.0f, 0.0f}, kPink));
    }
}

// Spawns four pairs, A B A B, 0.4 seconds apart, eight hearts in all, then waits them out. The
// caller awaits the end of this routine before it closes the play.
Platform::Routine Female::CoHeartIcon() {
    std::vector<Handle<SceneObject>> hearts;
    co_await Platform::NextFrame();
    HeartPair(true, hearts);
    co_await Platform::Seconds{0.4f};
    HeartPair(false, hearts);
    co_await Platform::Seconds{0.4f};
    HeartPair(true, hearts);
    co_await Platform::Seconds{0.4f};
    HeartPair(false, hearts);
    while (!hearts.empty()) {
        // A handle turns empty once its heart is destroyed, so the list drains by itself and its
        // emptiness ends the routine.
        std::erase_if(hearts, [](const Handle<SceneObject>& h) { return !h; });
        co_await Platform::NextFrame();
    }
}

void Female::Start() {
    Character::Start();
    // Starts with a full wait, so the first gesture does not come as soon as she begins thinking.
    m_motionTime = m_motionWaitTime;
}

void Female::Update() {
    // The gesture timer stands still in the other states and goes on from where it stopped.
    if (m_currentState != FemaleStateEnum::Thinking) return;
    if (m_motionTime <= 0.0f) {
        constexpr int32_t kGestures[] = {7, 8, 10, 16, 32};
        SetAnimaionState(kGestures[Platform::Random::Range(0, 5)]);
        // Adding keeps the overshoot: with a wait of 7, a timer at -0.02 restarts at 6.98, so long
        // frames do not stretch the average interval.
        m_motionTime += m_motionWaitTime;
    }
    SetIdle();
    m_motionTime -= Platform::Time::deltaTime();
}

}  // namespace Cupidora
