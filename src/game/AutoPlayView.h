#pragma once

#include "platform/math/Vector3.h"

#include <cstdint>
#include <vector>

namespace Platform {
class Camera;
class Engine;
class SceneObject;
}  // namespace Platform

namespace Cupidora {

// One frame of the play as the autoplay sees it, read from the game's objects and never written
// back. Pointers borrow for the frame they were read in. Kept between frames so that reading it
// again reuses its lists.
struct AutoPlayView {
    // The play's sequences as far as a player can tell them apart.
    enum class Stage : int32_t { None = 0, Loading, Ready, Game, Check, Ended };

    struct Suitor {
        Platform::SceneObject* object = nullptr;
        int32_t maleId = 0;
        std::vector<int32_t> hobbies;
        // The middle of his collider in the world: where a finger aims to pick him.
        Platform::Vector3 aim{};
        // Being dragged, or standing on the right podium.
        bool picked = false;
    };

    // The engine's serial of the active scene: a reload reads as a new one.
    uint64_t scene = 0;
    Stage stage = Stage::None;
    Platform::Camera* camera = nullptr;
    Platform::SceneObject* readyWindow = nullptr;
    // The time-out or game-clear window once it is up.
    Platform::SceneObject* finalWindow = nullptr;
    // Its opening animation has ended, so it takes a tap.
    bool finalWindowOpen = false;
    // It took a tap and is closing, which ends the play.
    bool finalWindowClosing = false;
    // The right podium's pointer in the world, where a dragged suitor is dropped.
    bool hasDropPoint = false;
    Platform::Vector3 dropPoint{};
    // In the roster's order; a suitor's index here is not his id.
    std::vector<Suitor> suitors;
    int32_t heroineMaleId = -1;
    std::vector<int32_t> heroineHobbies;

    // Reads the running play, or a view with no stage when there is none.
    void Read(Platform::Engine& engine);
    [[nodiscard]] const Suitor* FindSuitor(int32_t maleId) const;
    // How many of the heroine's hobbies the suitor has.
    [[nodiscard]] int32_t SharedHobbies(const Suitor& suitor) const;
};

}  // namespace Cupidora
