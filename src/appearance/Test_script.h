#pragma once

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Vector3.h"
#include "platform/navigation/NavMeshAgent.h"

#include <cstdint>
#include <vector>

namespace Cupidora {

// Lets an actor model wander a test scene on its own: it picks one of five actions at random
// (walk or run to a waypoint, sit at a seat, steal at a stealing point, pick something up),
// moves there with a navigation agent, plays the action and picks the next one. It drives the
// model's animator through "legs" and "arms" with its own codes: 1 walk, 2 run, 3 sit, 5 idle,
// 22 steal, 32 pick up.
class Test_script final : public Platform::Component {
public:
    using Point = Platform::Handle<Platform::SceneObject>;

    Platform::Handle<Platform::NavMeshAgent> agent;
    Platform::Handle<Platform::Animator> ani;
    Point aim_point;
    bool execute_walking = false;
    bool execute_sitting = false;
    bool execute_stealing = false;
    bool execute_picking_up = false;
    bool execute_running = false;
    float walk_speed = 1.0f;
    float run_speed = 3.0f;
    Platform::Vector3 sitting_position{};
    Platform::Vector3 sitting_Rotation{180.0f, -90.0f, -90.0f};
    Platform::Vector3 stealing_position{0.0f, 0.04185915f, -0.07200003f};
    Platform::Vector3 stealing_Rotation{0.0f, 180.0f, 0.0f};
    bool walk = false;
    bool run = false;
    bool sit = false;
    bool steal = false;
    bool pick_up = false;
    bool destermine_new_aim = false;
    bool in_sitting = false;
    bool in_stealing = false;
    bool in_pickup = false;
    Platform::RoutineHandle sitting_start;
    Platform::RoutineHandle stealing_start;
    Platform::RoutineHandle pickup_start;
    Point crowbar;
    // Master switch: nothing happens while it is off.
    bool ready = false;
    std::vector<Point> way_points;
    std::vector<Point> Sitting_points;
    std::vector<Point> Stealing_points;
    std::vector<Point> pick_up_points;

    // Distance within which an aim counts as reached.
    static constexpr float ARRIVE_DISTANCE = 0.25f;

    Platform::Routine sitting_down();
    Platform::Routine stealing_execute();
    Platform::Routine pickup_execute();

    void Start() override;
    void Update() override;

    // A scene without points for an action is logged once a boot; the teardown calls this for the
    // next boot.
    static void ResetStatics();

private:
    void ChooseAim();
    [[nodiscard]] float DistanceToAim() const;
    void MoveToAim(float speed, int32_t code);
    void Arrive();
    void SetCodes(int32_t legs, int32_t arms);
    // Walks to the point, and once there starts the action routine (sit, steal, pick up).
    void ApproachAction(bool& inAction, Platform::RoutineHandle& handle,
                        Platform::Routine (Test_script::*action)());
    // Puts the model back at the scene's top level where it stands now.
    void Detach();

    static inline bool s_reportedNoPoints = false;
};

}  // namespace Cupidora
