#pragma once

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Engine;

// A point as a script states it: screen pixels from the top-left. Kept in double, so that the flip
// to the engine's bottom-left origin gives back exactly the float a recording wrote.
struct ScriptPoint {
    double x = 0.0;
    double y = 0.0;
};

// One line of an input script: what happens from the start of a frame. Positions are screen
// pixels with the origin at the top-left, as the script states them.
struct ScriptedInputEvent {
    enum class Kind : int32_t { Touch, Mouse, Accel, Focus, Quit };
    enum class Phase : int32_t { Began, Moved, Stationary, Ended, Canceled };

    int32_t frame = 1;
    Kind kind = Kind::Touch;
    int32_t finger = 0;
    Phase phase = Phase::Began;
    ScriptPoint position{};
    std::optional<bool> left;
    std::optional<bool> right;
    std::optional<ScriptPoint> mousePosition;
    float wheel = 0.0f;
    Vector3 accel{};
    bool focus = true;
};

// Scripted input in JSON Lines: parsed and checked up front, then played back frame by frame.
class ScriptedInput {
public:
    // A script file's largest size: hours of a recorded run's every-frame touches. A larger one
    // (or a device such as /dev/zero, which never ends) is refused unread.
    static constexpr size_t kMaxFileBytes = size_t{64} << 20;

    // Reads a script file, a regular file of at most kMaxFileBytes; on a bad line, the error names
    // the line and the problem.
    [[nodiscard]] static std::optional<ScriptedInput> Load(const std::string& path, std::string& error);
    // One line; `defaultFrame` stands in when the line has no "frame".
    [[nodiscard]] static std::optional<ScriptedInputEvent> ParseLine(
        std::string_view line, std::string& error, std::optional<int32_t> defaultFrame = {});

    void Add(const ScriptedInputEvent& event);
    [[nodiscard]] bool empty() const { return m_events.empty(); }
    [[nodiscard]] size_t size() const { return m_events.size(); }
    // Applies every event of this frame to the input state and the engine, in script order.
    void Apply(Engine& engine, int32_t frame);

private:
    std::vector<ScriptedInputEvent> m_events;  // kept in frame order
    size_t m_next = 0;
};

}  // namespace Platform
