/*
 * Turns JSON Lines text into input events and plays them back by frame. Load reads a whole file
 * through ParseLine and sorts the result, Add slips in single events later, and Apply moves m_next
 * forward, passing each due event to Input or the engine. The events from m_next on must stay
 * ordered by frame, because Add searches them by bisection and Apply stops at the first one that
 * is not due.
 */
#include "platform/input/ScriptedInput.h"

#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Paths.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/InputRecorder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace Platform {
namespace {

using nlohmann::json;

// A JSON number within the float range, as a double: the script's points keep every digit, so that
// a recording's positions come back as the very floats it wrote. One beyond the float range is an
// error, not an infinity (nor the undefined conversion of a double too large for a float).
bool ToDouble(const json& v, double& out) {
    if (!v.is_number()) return false;
    const auto d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    out = d;
    return true;
}

// The same number as the float the engine keeps.
bool ToFloat(const json& v, float& out) {
    double d = 0.0;
    if (!ToDouble(v, d)) return false;
    out = static_cast<float>(d);
    return true;
}

bool ReadNumber(const json& o, const char* key, double& out, std::string& error) {
    auto it = o.find(key);
    if (it == o.end()) {
        error = std::string("\"") + key + "\" is missing";
        return false;
    }
    if (!it->is_number()) {
        error = std::string("\"") + key + "\" must be a number";
        return false;
    }
    if (!ToDouble(*it, out)) {
        error = std::string("\"") + key + "\" is out of range (at most 3.4e38 either way)";
        return false;
    }
    return true;
}

bool ReadNumber(const json& o, const char* key, float& out, std::string& error) {
    double value = 0.0;
    if (!ReadNumber(o, key, value, error)) return false;
    // The range was checked on the double, so narrowing can round the value but not overflow.
    out = static_cast<float>(value);
    return true;
}

bool ParseTouch(const json& t, ScriptedInputEvent& e, std::string& error) {
    if (!t.is_object()) {
        error = "\"touch\" must be an object";
        return false;
    }
    auto finger = t.find("finger");
    // The type test must come first, as it also refuses fractions such as 1.5. The range is tested
    // on 64 bits because narrowing first could turn 4294967296 into finger 0.
    if (finger == t.end() || !finger->is_number_integer() || finger->get<int64_t>() < 0 ||
        finger->get<int64_t>() > 1000) {
        error = "\"touch\" needs a \"finger\" number from 0 to 1000";
        return false;
    }
    e.finger = finger->get<int32_t>();
    auto phase = t.find("phase");
    if (phase == t.end() || !phase->is_string()) {
        error = "\"touch\" needs a \"phase\" string";
        return false;
    }
    const std::string p = phase->get<std::string>();
    if (p == "began")
        e.phase = ScriptedInputEvent::Phase::Began;
    else if (p == "moved")
        e.phase = ScriptedInputEvent::Phase::Moved;
    else if (p == "stationary")
        e.phase = ScriptedInputEvent::Phase::Stationary;
    else if (p == "ended")
        e.phase = ScriptedInputEvent::Phase::Ended;
    else if (p == "canceled")
        e.phase = ScriptedInputEvent::Phase::Canceled;
    else {
        error = "unknown touch phase \"" + p + "\" (began, moved, stationary, ended, canceled)";
        return false;
    }
    // Every phase needs a position, even stationary, for which Apply does not use it.
    return ReadNumber(t, "x", e.position.x, error) && ReadNumber(t, "y", e.position.y, error);
}

bool ParseMouse(const json& m, ScriptedInputEvent& e, std::string& error) {
    if (!m.is_object()) {
        error = "\"mouse\" must be an object";
        return false;
    }
    // An absent button stays unset, which differs from false: Apply reports a button only when it
    // is set, so {"left":true} leaves the right button as it was.
    for (const char* key : {"left", "right"}) {
        auto it = m.find(key);
        if (it == m.end()) continue;
        if (!it->is_boolean()) {
            error = std::string("\"") + key + "\" must be true or false";
            return false;
        }
        (key[0] == 'l' ? e.left : e.right) = it->get<bool>();
    }
    const bool hasX = m.contains("x");
    const bool hasY = m.contains("y");
    if (hasX != hasY) {
        error = "\"mouse\" needs both \"x\" and \"y\" or neither";
        return false;
    }
    // The point is stored only once both numbers have been read. Without one, Apply leaves the
    // mouse where it is.
    if (hasX) {
        ScriptPoint p;
        if (!ReadNumber(m, "x", p.x, error) || !ReadNumber(m, "y", p.y, error)) return false;
        e.mousePosition = p;
    }
    if (m.contains("wheel") && !ReadNumber(m, "wheel", e.wheel, error)) return false;
    return true;
}

}  // namespace

// Gives the event, or nullopt with the reason in error. defaultFrame stands in only for a missing
// "frame"; one that is present but invalid is still an error.
std::optional<ScriptedInputEvent> ScriptedInput::ParseLine(std::string_view line, std::string& error,
                                                           std::optional<int32_t> defaultFrame) {
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // which the next test catches.
    const json j = json::parse(line, nullptr, false);
    if (j.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!j.is_object()) {
        error = "a line must be a JSON object";
        return std::nullopt;
    }
    ScriptedInputEvent e;
    auto frame = j.find("frame");
    if (frame != j.end()) {
        // Compared as 64 bits, so 2147483648 is refused here instead of being narrowed to a
        // different frame number.
        if (!frame->is_number_integer() || frame->get<int64_t>() < 1 || frame->get<int64_t>() > INT32_MAX) {
            error = "\"frame\" must be a whole number from 1";
            return std::nullopt;
        }
        e.frame = frame->get<int32_t>();
    } else if (defaultFrame) {
        e.frame = *defaultFrame;
    } else {
        error = "\"frame\" is missing";
        return std::nullopt;
    }

    int kinds = 0;
    // Counting first lets the branches below rely on exactly one kind being present. Since a line
    // holds one kind, the order of kinds within a frame is simply the order of the lines.
    for (const char* key : {"touch", "mouse", "accel", "focus", "quit"}) kinds += j.contains(key) ? 1 : 0;
    if (kinds != 1) {
        error = "a line needs exactly one of \"touch\", \"mouse\", \"accel\", \"focus\", \"quit\"";
        return std::nullopt;
    }
    if (auto it = j.find("touch"); it != j.end()) {
        e.kind = ScriptedInputEvent::Kind::Touch;
        if (!ParseTouch(*it, e, error)) return std::nullopt;
    } else if (auto m = j.find("mouse"); m != j.end()) {
        e.kind = ScriptedInputEvent::Kind::Mouse;
        if (!ParseMouse(*m, e, error)) return std::nullopt;
    } else if (auto a = j.find("accel"); a != j.end()) {
        e.kind = ScriptedInputEvent::Kind::Accel;
        if (!a->is_array() || a->size() != 3 ||
            !std::all_of(a->begin(), a->end(), [](const json& v) { return v.is_number(); })) {
            error = "\"accel\" must be an array of three numbers";
            return std::nullopt;
        }
        // The elements are known to be numbers by now, so the range is the one reason left for
        // ToFloat to fail.
        if (!ToFloat((*a)[0], e.accel.x) || !ToFloat((*a)[1], e.accel.y) || !ToFloat((*a)[2], e.accel.z)) {
            error = "\"accel\" is out of range (at most 3.4e38 either way)";
            return std::nullopt;
        }
    } else if (auto f = j.find("focus"); f != j.end()) {
        e.kind = ScriptedInputEvent::Kind::Focus;
        if (!f->is_boolean()) {
            error = "\"focus\" must be true or false";
            return std::nullopt;
        }
        e.focus = f->get<bool>();
    } else {
        e.kind = ScriptedInputEvent::Kind::Quit;
        // Indexing a const json object requires the key to exist. The count above guarantees it:
        // with the other four kinds ruled out, "quit" must be the one present.
        if (!j["quit"].is_boolean()) {
            error = "\"quit\" must be true or false";
            return std::nullopt;
        }
        if (!j["quit"].get<bool>()) {
            error = "\"quit\" can only be true";
            return std::nullopt;
        }
    }
    return e;
}

// All or nothing: the first bad line fails the whole load and is named by its number. An empty
// file gives a script without events.
std::optional<ScriptedInput> ScriptedInput::Load(const std::string& path, std::string& error) {
    std::string reason;
    // Checked before the read: opening a pipe with no writer would wait for one without end.
    if (!Paths::CanReadFile(path, reason)) {
        error = "cannot read the input script '" + path + "': " + reason;
        return std::nullopt;
    }
    const std::optional<std::vector<uint8_t>> bytes = Files::ReadAll(path, kMaxFileBytes, reason);
    if (!bytes) {
        error = "cannot read the input script '" + path + "': " + reason;
        return std::nullopt;
    }
    // The view borrows from bytes, which therefore has to outlive the loop.
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    ScriptedInput script;
    int lineNumber = 0;
    for (size_t start = 0; start < text.size();) {
        // find returns npos when the last line has no newline, and min turns that into the text's
        // end. For "a\nb", the first line ends at 1 and the second at 3; start then becomes 4 and
        // the loop stops.
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Counted before blank lines are skipped, so the number in an error matches the file.
        ++lineNumber;
        // The \r matters for files with CRLF endings, where a blank line still holds that one
        // character.
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        std::string why;
        auto event = ParseLine(line, why);
        if (!event) {
            error = "input script " + path + " line " + std::to_string(lineNumber) + ": " + why;
            return std::nullopt;
        }
        script.m_events.push_back(*event);
    }
    // Sorted once, stably: events of the same frame keep the order they were given in.
    std::stable_sort(
        script.m_events.begin(), script.m_events.end(),
        [](const ScriptedInputEvent& a, const ScriptedInputEvent& b) { return a.frame < b.frame; });
    return script;
}

// The search starts at m_next, so the part already played is never touched. With frames 5, 5, 8
// waiting, a new event for frame 5 goes after the second 5, and one for a past frame goes to the
// front, to act at the next Apply.
void ScriptedInput::Add(const ScriptedInputEvent& event) {
    // Stable: events of the same frame keep the order they were given in.
    auto at =
        std::upper_bound(m_events.begin() + static_cast<std::ptrdiff_t>(m_next), m_events.end(), event.frame,
                         [](int32_t f, const ScriptedInputEvent& e) { return f < e.frame; });
    m_events.insert(at, event);
}

void ScriptedInput::Apply(Engine& engine, int32_t frame) {
    const double screenHeight = Screen::height();
    // Flips y from the script's top origin to the engine's bottom one: at a height of 1080, a
    // script y of 80 becomes 1000. The subtraction is done in double and narrowed once, which lets
    // recorded positions come back unchanged.
    auto toNative = [&](ScriptPoint p) {
        return Vector2{static_cast<float>(p.x), static_cast<float>(screenHeight - p.y)};
    };
    // Where the platform reads the mouse rather than touches, the first finger also moves and
    // presses the mouse, as a real touch screen does on a desktop; one script then drives both.
    // Those mouse reports follow from the touch line, so a recording leaves them out.
    const bool fingerIsMouse = !Input::touchSupported();
    // The mouse moves before the button changes, so a press or release takes effect at the
    // finger's new position. Only finger 0 drives the mouse; other fingers remain plain touches.
    auto fingerMouse = [&](const ScriptedInputEvent& e) {
        if (!fingerIsMouse || e.finger != 0 || e.phase == ScriptedInputEvent::Phase::Stationary) return;
        Input::SetMouseFinger(0);
        // Needs a name: an unnamed temporary would be destroyed at the end of its own statement,
        // and the mouse calls below would be recorded. The touch itself was reported before this
        // guard exists, so it is still heard.
        const InputRecorder::Unheard derived;
        Input::MouseMoved(toNative(e.position));
        if (e.phase == ScriptedInputEvent::Phase::Began) Input::MouseButton(0, true);
        if (e.phase == ScriptedInputEvent::Phase::Ended || e.phase == ScriptedInputEvent::Phase::Canceled)
            Input::MouseButton(0, false);
    };
    // Events of frames already past (a script added to late) act now rather than never.
    while (m_next < m_events.size() && m_events[m_next].frame <= frame) {
        // A copy, with m_next already past it: should handling the event lead to an Add, the
        // vector may reallocate, and the new event has to land behind this one.
        const ScriptedInputEvent e = m_events[m_next++];
        switch (e.kind) {
            case ScriptedInputEvent::Kind::Touch:
                switch (e.phase) {
                    case ScriptedInputEvent::Phase::Began:
                        Input::FingerDown(e.finger, toNative(e.position));
                        break;
                    case ScriptedInputEvent::Phase::Moved:
                        Input::FingerMoved(e.finger, toNative(e.position));
                        break;
                    case ScriptedInputEvent::Phase::Stationary:
                        break;  // a finger down holds still anyway
                    case ScriptedInputEvent::Phase::Ended:
                        Input::FingerUp(e.finger, toNative(e.position));
                        break;
                    case ScriptedInputEvent::Phase::Canceled:
                        Input::FingerUp(e.finger, toNative(e.position), true);
                        break;
                }
                fingerMouse(e);
                break;
            case ScriptedInputEvent::Kind::Mouse:
                // Position, then buttons, then wheel: the recorder merges mouse calls into one
                // line by this same order, so changing it here would change what a recording
                // replays.
                if (e.mousePosition) Input::MouseMoved(toNative(*e.mousePosition));
                if (e.left) Input::MouseButton(0, *e.left);
                if (e.right) Input::MouseButton(1, *e.right);
                // Called without a check, since a zero delta adds nothing to the state and the
                // recorder skips it.
                Input::MouseWheel(e.wheel);
                break;
            case ScriptedInputEvent::Kind::Accel:
                Input::Acceleration(e.accel);
                break;
            case ScriptedInputEvent::Kind::Focus:
                engine.NotifyFocus(e.focus);
                break;
            case ScriptedInputEvent::Kind::Quit:
                // The loop goes on after a quit request, so later events due by this frame are
                // still applied.
                engine.RequestQuit();
                break;
        }
    }
}

}  // namespace Platform
