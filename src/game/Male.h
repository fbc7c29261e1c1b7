#pragma once

#include "appearance/Character.h"
#include "game/Balloon.h"
#include "game/CheckBalloon.h"
#include "platform/core/Handle.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Cupidora {

enum class MaleStateEnum : int32_t { None = 0, Thinking = 1, Check = 2, Cray = 3 };

// A suitor: three distinct hobbies, shown one at a time in his thinking balloon, and the one he
// names in his check balloon during the match check.
class Male final : public Character {
public:
    using HobbyList = std::vector<int32_t>;

    MaleStateEnum m_currentState = MaleStateEnum::None;
    Platform::Handle<Balloon> m_balloon;
    Platform::Handle<CheckBalloon> m_checkBalloon;
    int32_t m_maleId = 0;
    // Shared with the heroine who takes his hobbies.
    std::shared_ptr<HobbyList> m_hobbyList = std::make_shared<HobbyList>();
    // The hobbies not yet shown in the current balloon cycle.
    HobbyList m_dispBalloonList;
    // Seconds: upper bound of the random wait between two idle gestures.
    float m_motionWaitTime = 7.0f;
    // Seconds until the next idle gesture.
    float m_motionTime = 0.0f;

    [[nodiscard]] int32_t maleId() const { return m_maleId; }
    [[nodiscard]] const HobbyList& hobbyList() const { return *m_hobbyList; }

    // Takes the id and draws three distinct hobbies.
    void MaleCrate(int32_t id);
    // Index of the first entry of his list equal to `hobbyID`, or -1.
    [[nodiscard]] int32_t CheckDuplication(int32_t hobbyID) const;
    // True as soon as one id of `hobbyList` is not his.
    [[nodiscard]] bool CheckDuplicationAll(const HobbyList& hobbyList) const;
    void SetBalloonHobbyId();
    void SetState(MaleStateEnum state);
    // Hides the check balloon for a negative index; otherwise shows it, with the hobby at that
    // index when there is one. Returns the hobby shown, or -1.
    int32_t SetCheckBalloon(int32_t index);
    [[nodiscard]] float SetMotionTime() const;

    void Start() override;
    void Update() override;

private:
    void ShowBalloon(bool show);
};

}  // namespace Cupidora
