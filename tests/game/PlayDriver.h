#pragma once

#include "content/CupidoraApp.h"
#include "game/CameraController.h"
#include "game/CharacterManager.h"
#include "game/GameManager.h"
#include "game/Male.h"
#include "game/StageTable.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/harness/HeadlessApp.h"
#include "platform/math/Rect.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace Cupidora::Testing {

// Boots the game scene headless and plays it the way a player does: with the mouse, which the
// input manager reads as finger 0 on a desktop.
class PlayDriver {
public:
    explicit PlayDriver(std::vector<std::string> extra = {})
        : app(Content::MakeApp(), Args(std::move(extra))) {}

    Platform::HeadlessApp app;

    [[nodiscard]] GameManager& game() const { return *GameManager::Instance(); }
    [[nodiscard]] CharacterManager& roster() const { return *CharacterManager::Instance(); }
    [[nodiscard]] GameManager::Sequence sequence() const { return game().GetCurrentSequence(); }
    [[nodiscard]] Male& suitor(size_t id) const { return *roster().maleList()[id].get(); }

    // Steps until the ready window is up.
    void ToReady() {
        for (int i = 0; i < 10 && CountInstances("ReadyCanvas") == 0; ++i) app.Step();
    }
    // Taps the ready window once the screen has faded in (the fader's overlay takes taps while
    // it fades): the play is in Game afterwards.
    void ToGame() {
        ToReady();
        app.StepSeconds(0.6);
        Tap({360.0f, 640.0f});
    }

    // A press and a release at a top-left-origin screen point, a frame each.
    void Tap(Platform::Vector2 at) {
        Mouse(true, at);
        app.Step();
        Mouse(false, at);
        app.Step();
    }
    void Mouse(bool left, Platform::Vector2 at) {
        char line[160];
        std::snprintf(line, sizeof(line),
                      R"({"mouse":{"left":%s,"right":false,"x":%.4f,"y":%.4f,"wheel":0.0}})",
                      left ? "true" : "false", static_cast<double>(at.x), static_cast<double>(at.y));
        app.Inject(line);
    }

    // Top-left-origin screen point of a world point.
    [[nodiscard]] static Platform::Vector2 ScreenOf(Platform::Vector3 world) {
        const Platform::Vector3 p = Platform::Camera::main()->WorldToScreenPoint(world);
        return {p.x, static_cast<float>(Platform::Screen::height()) - p.y};
    }

    // The top-left-origin screen rectangle around a world box (its eight corners seen).
    [[nodiscard]] static Platform::Rect ScreenBoxOf(const Platform::Bounds& box) {
        const Platform::Vector3 lo = box.min();
        const Platform::Vector3 hi = box.max();
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (int corner = 0; corner < 8; ++corner) {
            const Platform::Vector2 p =
                ScreenOf({(corner & 1) != 0 ? hi.x : lo.x, (corner & 2) != 0 ? hi.y : lo.y,
                          (corner & 4) != 0 ? hi.z : lo.z});
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        return Platform::Rect::MinMaxRect(x0, y0, x1, y1);
    }
    // The world box around every mesh drawn under the object (the object's position without any).
    [[nodiscard]] static Platform::Bounds MeshBoundsOf(const Platform::SceneObject& object) {
        Platform::Bounds all(object.transform().position(), {});
        bool first = true;
        for (const Platform::MeshRenderer* mesh : object.GetComponentsInChildren<Platform::MeshRenderer>()) {
            if (first)
                all = mesh->bounds();
            else
                all.Encapsulate(mesh->bounds());
            first = false;
        }
        return all;
    }

    // Picks the suitor up by his chest and lets him go where his feet end `distance` units from
    // the drop pointer (to its right).
    void DragToPointer(Male& male, float distance) {
        StageTable& right = *game().stageTableMale();
        const Platform::Vector3 pointer = right.pointerObj()->transform().position();
        // A dragged suitor stands half a podium unit in front of the podium.
        const float dz = right.transform().TransformPoint({0.0f, 0.0f, -0.5f}).z - pointer.z;
        const float dx = std::sqrt(std::max(0.0f, distance * distance - dz * dz));
        const Platform::Vector3 feet{pointer.x + dx, pointer.y, pointer.z + dz};
        // The finger's point on the podium's depth is the hold above his feet.
        const Platform::Vector3 hold = camera().defaultDistance;
        const Platform::Vector2 finger =
            ScreenOf({feet.x - hold.x, feet.y - hold.y, right.transform().position().z});
        PickUp(male);
        Mouse(true, finger);
        app.Step();
        Mouse(false, finger);
        app.Step();
    }

    // Faces the suitor and presses on him, high on his chest so the ray clears the front row.
    void PickUp(Male& male) {
        Platform::Transform& view = Platform::Camera::main()->transform();
        const float x = std::clamp(male.transform().position().x, 0.5f, 9.9f);
        view.position({x, view.position().y, view.position().z});
        Mouse(true, ScreenOf(male.transform().position() + Platform::Vector3{0.0f, 1.1f, 0.0f}));
        app.Step();
    }

    [[nodiscard]] static CameraController& camera() {
        return *Platform::Camera::main()->gameObject().GetComponent<CameraController>();
    }

    [[nodiscard]] int32_t CountInstances(const std::string& templateName) const {
        return app.CountTrace(R"("template":")" + templateName + "\"");
    }

    // Steps until the play reaches `target` or `maxSeconds` of game time have passed.
    void StepUntil(GameManager::Sequence target, double maxSeconds) {
        const int frames = static_cast<int>(maxSeconds * 60.0) + 1;
        for (int i = 0; i < frames && sequence() != target; ++i) app.Step();
    }

private:
    static std::vector<std::string> Args(std::vector<std::string> extra) {
        std::vector<std::string> args{"--scene", "Game", "--seed", "11"};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
};

}  // namespace Cupidora::Testing
