/*
 * Draws a suitor's hobbies, shows them through his balloons and picks his animation from his
 * state. MaleCrate fills the shared hobby list; entering Thinking moves one hobby from a working
 * copy of it into the balloon, and SetCheckBalloon reads the same list by index. Update plays
 * random gestures only while he is Thinking, on a timer that Start seeds.
 */
#include "game/Male.h"

#include "game/CharacterManager.h"
#include "game/CommonDefines.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <string>

namespace Cupidora {

namespace {
constexpr int32_t kHobbyCount = 3;
}  // namespace

void Male::MaleCrate(int32_t id) {
    m_maleId = id;
    // Emptied in place, not replaced, so whoever shares the pointer sees the new hobbies.
    m_hobbyList->clear();
    const CharacterManager* roster = CharacterManager::Instance();
    const int32_t icons = roster != nullptr ? static_cast<int32_t>(roster->hobbyIcons().size()) : 0;
    // Fewer icons than hobbies could never give three distinct ids: take what there is.
    const int32_t wanted = std::min(kHobbyCount, icons);
    if (wanted < kHobbyCount) {
        Platform::Log::Error("Male " + std::to_string(id) + ": " + std::to_string(icons) +
                             " hobby icons, fewer than the 3 hobbies a suitor needs");
    }
    // Redraws until enough distinct ids are found: with {2, 4} in the list, another 4 is rejected.
    // The loop ends because `wanted` never exceeds the number of icons; with no icons it never
    // draws.
    while (static_cast<int32_t>(m_hobbyList->size()) < wanted) {
        const int32_t draw = Platform::Random::Range(0, icons);
        if (CheckDuplication(draw) == -1) m_hobbyList->push_back(draw);
    }
}

int32_t Male::CheckDuplication(int32_t hobbyID) const {
    const auto& list = *m_hobbyList;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == hobbyID) return static_cast<int32_t>(i);
    }
    return -1;
}

bool Male::CheckDuplicationAll(const HobbyList& hobbyList) const {
    return std::any_of(hobbyList.begin(), hobbyList.end(),
                       [this](int32_t id) { return CheckDuplication(id) == -1; });
}

// Draws without replacement: three hobbies are each shown once in random order, and the fourth
// call refills the list. The pick is used up even when the balloon is gone.
void Male::SetBalloonHobbyId() {
    if (m_dispBalloonList.empty()) m_dispBalloonList.assign(m_hobbyList->begin(), m_hobbyList->end());
    if (m_dispBalloonList.empty()) return;
    const auto pick =
        static_cast<size_t>(Platform::Random::Range(0, static_cast<int32_t>(m_dispBalloonList.size())));
    if (Balloon* balloon = m_balloon.get()) balloon->SetHobbyId(m_dispBalloonList[pick]);
    m_dispBalloonList.erase(m_dispBalloonList.begin() + static_cast<std::ptrdiff_t>(pick));
}

void Male::ShowBalloon(bool show) {
    if (Balloon* balloon = m_balloon.get()) balloon->gameObject().SetActive(show);
}

void Male::SetState(MaleStateEnum state) {
    switch (state) {
        case MaleStateEnum::Thinking:
            ShowBalloon(true);
            SetBalloonHobbyId();
            SetAnimaionState(5);
            break;
        case MaleStateEnum::Check:
            ShowBalloon(false);
            SetAnimaionState(gameObject().layer() == CommonDefines::OBJ_LAYER_SELECTCHARA ? 5 : 50);
            break;
        case MaleStateEnum::Cray:
            ShowBalloon(false);
            SetAnimaionState(51);
            break;
        // Balloon and animation stay as they were; only the stored state changes.
        case MaleStateEnum::None:
            break;
    }
    m_currentState = state;
}

int32_t Male::SetCheckBalloon(int32_t index) {
    return CheckBalloon::ShowHobbyAt(m_checkBalloon.get(), *m_hobbyList, index);
}

float Male::SetMotionTime() const { return Platform::Random::Range(3.0f, m_motionWaitTime); }

void Male::Start() {
    Character::Start();
    m_motionTime = SetMotionTime();
}

void Male::Update() {
    if (m_currentState != MaleStateEnum::Thinking) return;
    if (m_motionTime <= 0.0f) {
        SetAnimaionState(Platform::Random::Range(0, 2) == 0 ? 7 : 33);
        // Added, not assigned, so the overshoot carries over: a timer at -0.02 and a draw of 4
        // give 3.98 seconds.
        m_motionTime += SetMotionTime();
    }
    SetIdle();
    m_motionTime -= Platform::Time::deltaTime();
}

}  // namespace Cupidora
