#pragma once

#include "appearance/Character.h"
#include "game/Balloon.h"
#include "game/CheckBalloon.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Cupidora {

enum class FemaleStateEnum : int32_t { None = 0, Thinking = 1, Check = 2, Cray = 3 };

// The heroine: she takes one suitor's hobby list, shows all of it in her thinking balloon, names
// her hobbies one by one in her check balloon, and shows the face and heart reactions.
class Female final : public Character {
public:
    using HobbyList = std::vector<int32_t>;

    FemaleStateEnum m_currentState = FemaleStateEnum::None;
    Platform::Handle<Balloon> m_balloon;
    Platform::Handle<CheckBalloon> m_checkBalloon;
    int32_t m_maleId = 0;
    // The chosen suitor's own list, shared.
    std::shared_ptr<HobbyList> m_hobbyList = std::make_shared<HobbyList>();
    // Seconds between two idle gestures.
    float m_motionWaitTime = 7.0f;
    float m_motionTime = 0.0f;
    Platform::Handle<Platform::SceneObject> m_faceIcon;

    [[nodiscard]] int32_t maleId() const { return m_maleId; }
    [[nodiscard]] const HobbyList& hobbyList() const { return *m_hobbyList; }
    [[nodiscard]] Platform::SceneObject* faceIcon() const { return m_faceIcon.get(); }

    // Takes the hobbies of the roster's suitor `maleId`.
    void SetMaleId(int32_t maleId);
    void SetBalloonHobbyId();
    void SetState(FemaleStateEnum state);
    int32_t SetCheckBalloon(int32_t index);

    void SetGoodFaceIcon();
    void SetBadFaceIcon();
    // Creates her face icon from one of the roster's face sprites, unless one still rises.
    void CreateFaceIcon(const std::vector<int32_t>& indexs);
    Platform::SceneObject* CreateHeartIcon(float speed, float time, float scale, Platform::Vector3 offset,
                                           Platform::Color color);
    // The heart burst of a cleared game; ends when all its hearts are gone.
    Platform::Routine CoHeartIcon();

    void Start() override;
    void Update() override;

private:
    void ShowBalloon(bool show);
    void HeartPair(bool pairA, std::vector<Platform::Handle<Platform::SceneObject>>& hearts);
};

}  // namespace Cupidora
