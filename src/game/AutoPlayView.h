#pragma once

#include "platform/core/Handle.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <vector>

namespace Platform {
class Camera;
class Collider;
class Engine;
class SceneObject;
}  // namespace Platform

namespace Cupidora {

class FinalWindow;
class Male;
class ReadyWindow;

// One frame of the play as the autoplay sees it, read from the game's objects and never written
// back. Pointers borrow for the frame they were read in. Kept between frames so that reading it
// again reuses its lists and the components it found: each frame reads the play through handles
// it keeps, and searches an object's components again only when what it held is gone.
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

private:
    // What a suitor's look-up found, kept while he stays at his place in the roster: the collider
    // the bot aims at (box, capsule or sphere, the first of them he has). It is looked for again
    // once the collider is gone; a suitor found with none is aimed at by his position.
    struct SuitorLink {
        enum class Shape : int32_t { None = 0, Box, Capsule, Sphere };
        Platform::Handle<Male> male;
        Platform::Handle<Platform::Collider> collider;
        Shape shape = Shape::None;
    };
    // What a scene root's look-up found, kept while the same object is at that index.
    struct RootLink {
        Platform::Handle<Platform::SceneObject> root;
        Platform::Handle<ReadyWindow> readyWindow;
        Platform::Handle<FinalWindow> finalWindow;
    };

    // Where the bot aims at the suitor: the middle of his collider in the world.
    Platform::Vector3 AimAt(SuitorLink& link, Male& male);
    // The root's windows, looked up again only when the root or a window it had is gone.
    RootLink& LinkRoot(size_t index, Platform::SceneObject& root);

    // Parallel to `suitors` and to the active scene's roots.
    std::vector<SuitorLink> m_suitorLinks;
    std::vector<RootLink> m_rootLinks;
};

}  // namespace Cupidora
