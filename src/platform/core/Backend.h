#pragma once

namespace Platform {

class AudioDevice;
class Engine;
class Vibrator;

// One platform: what a new backend must provide. The engine calls these in its frame order.
class Backend {
public:
    Backend() = default;
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;
    virtual ~Backend() = default;

    // Opens whatever the backend needs; false (with the reason logged) stops the boot.
    virtual bool Initialize(Engine& engine) = 0;
    // Real seconds the coming frame stands for.
    virtual double NextFrameSeconds(Engine& engine) = 0;
    // Input, focus, quit and resize for the coming frame.
    virtual void PollEvents(Engine& engine) = 0;
    // Draws the frame; the engine runs the post-render and GUI steps through the callbacks it passes.
    virtual void Render(Engine& engine) = 0;
    // A scene load took effect at the end of a frame; the next frame draws the new scene. A
    // backend that draws makes what the scene may draw ready here. The boot's first scene gets
    // no call: its first frame should come out as soon as it can.
    virtual void SceneLoaded(Engine& /*engine*/) {}
    virtual void Shutdown(Engine& engine) = 0;
    // The device sources play through, or nullptr for none (sounds are then silent but still
    // count as playing for their length). Owned by the backend.
    virtual AudioDevice* audio() { return nullptr; }
    // The device's vibrator, or nullptr when it has none. Owned by the backend.
    virtual Vibrator* vibrator() { return nullptr; }
};

}  // namespace Platform
