/*
 * Runs a small state machine, one step per frame. ChooseAim sets one action flag and an aim point,
 * Update moves the actor there, and either Arrive or an action routine ends the action.
 * destermine_new_aim works as an "aim is chosen" latch: while it is true the current action goes
 * on, and clearing it makes the next Update choose again. The in_ flags keep Update from
 * restarting an action while its routine is waiting.
 */
#include "appearance/Test_script.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"

#include <limits>

namespace Cupidora {

using Platform::SceneObject;

void Test_script::ResetStatics() { s_reportedNoPoints = false; }

// Has to run before ready is of use: it finds the agent and fills the point lists. The poses
// assigned here replace whatever values the fields held before.
void Test_script::Start() {
    agent = gameObject().GetComponent<Platform::NavMeshAgent>();
    sitting_position = {0.0f, 0.0f, 0.0f};
    sitting_Rotation = {180.0f, -90.0f, -90.0f};
    stealing_position = {0.0f, 0.04185915f, -0.07200003f};
    stealing_Rotation = {0.0f, 180.0f, 0.0f};
    const std::pair<std::vector<Point>*, const char*> lists[] = {{&way_points, "waypoint"},
                                                                 {&Sitting_points, "sittingpoint"},
                                                                 {&Stealing_points, "stealingpoint"},
                                                                 {&pick_up_points, "pickuppoint"}};
    for (const auto& [list, tag] : lists) {
        // Clearing first keeps points from being listed twice if the lists were already filled.
        list->clear();
        for (SceneObject* point : SceneObject::FindGameObjectsWithTag(tag)) {
            list->emplace_back(point);
            // The model sits or steals as a child of the point: room for it, taken before play.
            point->transform().ReserveChildren(1);
        }
    }
}

void Test_script::Update() {
    if (!ready) return;
    // This comes before the action checks because the flags of a finished action are still set;
    // ChooseAim clears them before they could start the same action again.
    if (!destermine_new_aim) ChooseAim();
    if (walk) {
        if (DistanceToAim() > ARRIVE_DISTANCE) MoveToAim(walk_speed, 1);
        if (DistanceToAim() < ARRIVE_DISTANCE) Arrive();
    }
    if (run) {
        if (DistanceToAim() > ARRIVE_DISTANCE) {
            Platform::Log::Message("going to run");
            MoveToAim(run_speed, 2);
        }
        if (DistanceToAim() < ARRIVE_DISTANCE) Arrive();
    }
    // While the routine runs, the in_ flag keeps the actor from being steered or given walking
    // codes, which would break the pose.
    if (sit && !in_sitting) ApproachAction(in_sitting, sitting_start, &Test_script::sitting_down);
    if (steal && !in_stealing) ApproachAction(in_stealing, stealing_start, &Test_script::stealing_execute);
    if (pick_up && !in_pickup) ApproachAction(in_pickup, pickup_start, &Test_script::pickup_execute);
}

void Test_script::ChooseAim() {
    // The draw indexes both arrays below, so their orders must match: 3 selects steal and
    // Stealing_points. Walk and run share the waypoints.
    const int32_t action = Platform::Random::Range(0, 5);
    // Resetting all five first leaves at most one action active.
    walk = run = sit = steal = pick_up = false;
    bool* flags[] = {&walk, &run, &sit, &steal, &pick_up};
    const std::vector<Point>* lists[] = {&way_points, &way_points, &Sitting_points, &Stealing_points,
                                         &pick_up_points};
    const std::vector<Point>& list = *lists[action];
    *flags[action] = true;
    if (list.empty()) {
        // The scene lacks points for this action: try another one next frame.
        if (!s_reportedNoPoints)
            Platform::Log::Error("Test_script: no points tagged for the chosen action in this scene");
        s_reportedNoPoints = true;
        *flags[action] = false;
        // Returning here leaves every action flag off and the latch open, so the rest of this
        // frame's Update does nothing.
        return;
    }
    // The list has at least one point here, and the upper bound is exclusive, so the index stays
    // within it.
    aim_point = list[static_cast<size_t>(Platform::Random::Range(0, static_cast<int32_t>(list.size())))];
    destermine_new_aim = true;
}

float Test_script::DistanceToAim() const {
    const SceneObject* aim = aim_point.get();
    // Infinity makes a point that is gone count as not reached, so no action starts at a place
    // that no longer exists.
    if (aim == nullptr) return std::numeric_limits<float>::infinity();
    return Platform::Vector3::Distance(transform().position(), aim->transform().position());
}

// The legs code comes first in the parameters, as in SetCodes(5, 22): legs idle, arms stealing.
void Test_script::SetCodes(int32_t legs, int32_t arms) {
    Platform::Animator* animator = ani.get();
    if (animator == nullptr) return;
    animator->SetInteger("arms", arms);
    animator->SetInteger("legs", legs);
}

void Test_script::MoveToAim(float speed, int32_t code) {
    if (Platform::NavMeshAgent* mover = agent.get()) {
        mover->speed(speed);
        // Update calls this each frame on the way, so the destination follows a point that moves.
        if (const SceneObject* aim = aim_point.get()) mover->SetDestination(aim->transform().position());
    }
    SetCodes(code, code);
}

void Test_script::Arrive() {
    if (Platform::NavMeshAgent* mover = agent.get()) mover->speed(0.0f);
    SetCodes(5, 5);
    // Reopens the choice; the next Update picks a new action.
    destermine_new_aim = false;
}

void Test_script::ApproachAction(bool& inAction, Platform::RoutineHandle& handle,
                                 Platform::Routine (Test_script::*action)()) {
    // Sit, steal and pick up all approach at walking pace, with code 1 on legs and arms.
    if (DistanceToAim() > ARRIVE_DISTANCE) MoveToAim(walk_speed, 1);
    if (DistanceToAim() >= ARRIVE_DISTANCE) return;
    if (Platform::NavMeshAgent* mover = agent.get()) mover->speed(0.0f);
    if (inAction) return;
    // Set before the routine starts, so the action is already marked as running whatever the
    // routine does first.
    inAction = true;
    handle = StartRoutine((this->*action)());
}

void Test_script::Detach() { transform().SetParent(nullptr, true); }

Platform::Routine Test_script::sitting_down() {
    co_await Platform::Seconds{0.0f};
    if (SceneObject* seat = aim_point.get()) transform().SetParent(&seat->transform(), true);
    // The agent steers the object's position, which would work against the fixed pose on the seat,
    // so it is removed for the time of sitting. The helpers check the handle and skip a missing
    // agent.
    if (Platform::NavMeshAgent* mover = agent.get()) SceneObject::Destroy(mover);
    SetCodes(3, 3);
    // Set after the parent, because these values are relative to the seat; they override the world
    // placement that SetParent kept.
    transform().localPosition(sitting_position);
    transform().localEulerAngles(sitting_Rotation);
    co_await Platform::Seconds{5.0f};
    // A new agent takes over for the next walk. It gets its speed and destination from MoveToAim.
    agent = &gameObject().AddComponent<Platform::NavMeshAgent>();
    // This and the next line belong together with no wait between them: if only in_sitting were
    // cleared, Update would see sit still set and start sitting again.
    destermine_new_aim = false;
    in_sitting = false;
    Detach();
    StopRoutine(sitting_start);
}

Platform::Routine Test_script::stealing_execute() {
    co_await Platform::Seconds{0.0f};
    // The crowbar is visible only during the five seconds of the theft and is optional, as an
    // empty handle is skipped.
    if (SceneObject* tool = crowbar.get()) tool->SetActive(true);
    if (SceneObject* spot = aim_point.get()) transform().SetParent(&spot->transform(), true);
    transform().localPosition(stealing_position);
    transform().localEulerAngles(stealing_Rotation);
    SetCodes(5, 22);
    co_await Platform::Seconds{5.0f};
    if (SceneObject* tool = crowbar.get()) tool->SetActive(false);
    destermine_new_aim = false;
    in_stealing = false;
    Detach();
    StopRoutine(stealing_start);
}

Platform::Routine Test_script::pickup_execute() {
    co_await Platform::Seconds{0.0f};
    // Picking up happens where the actor stands: no parent and no fixed pose, just the motion for
    // two seconds.
    SetCodes(32, 32);
    co_await Platform::Seconds{2.0f};
    destermine_new_aim = false;
    in_pickup = false;
    StopRoutine(pickup_start);
}

}  // namespace Cupidora
