#pragma once

namespace Platform {

class Engine;

// Input made inside the process instead of by a device or a script (a bot playing the game).
// The engine feeds it once a frame, right after the backend's events and the frame's clock, so
// what it reports lands in the same input state, and goes the same way, as a device's input.
// It may read anything; it acts only through the input state.
class InputSource {
public:
    InputSource() = default;
    InputSource(const InputSource&) = delete;
    InputSource& operator=(const InputSource&) = delete;
    virtual ~InputSource() = default;

    virtual void Feed(Engine& engine) = 0;
};

}  // namespace Platform
