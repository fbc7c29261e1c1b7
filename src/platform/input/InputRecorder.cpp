#include "platform/input/InputRecorder.h"

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

namespace Platform {
namespace {

using nlohmann::json;

// Script frames count from 1; anything before the first frame acts from it.
int32_t ScriptFrame() { return std::max(1, Time::frameCount()); }

// The script's point for an engine position: y from the top. The difference of an int and a
// float is exact in a double, and so is the script's way back (height - y), so the float the
// engine gets on replay is the one it got now.
json ScriptX(Vector2 p) { return static_cast<double>(p.x); }
json ScriptY(Vector2 p) { return static_cast<double>(Screen::height()) - static_cast<double>(p.y); }

}  // namespace

InputRecorder::~InputRecorder() {
    if (s_active == this) s_active = nullptr;
    if (m_file == nullptr) return;
    FlushMouse();
    std::fclose(m_file);
}

bool InputRecorder::Open(const std::string& path, std::string& reason) {
    m_path = path;
    m_file = std::fopen(path.c_str(), "w");
    if (m_file == nullptr) {
        reason = std::strerror(errno);
        return false;
    }
    s_active = this;
    return true;
}

void InputRecorder::Line(const std::string& body) {
    std::fprintf(m_file, "{\"frame\":%d,%s}\n", ScriptFrame(), body.c_str());
}

void InputRecorder::Touch(int32_t fingerId, const char* phase, Vector2 position) {
    FlushMouse();
    const json touch = {
        {"finger", fingerId}, {"phase", phase}, {"x", ScriptX(position)}, {"y", ScriptY(position)}};
    Line("\"touch\":" + touch.dump());
}

InputRecorder::MouseLine& InputRecorder::Mouse() {
    if (!m_mouse.empty() && m_mouse.frame != ScriptFrame()) FlushMouse();
    m_mouse.frame = ScriptFrame();
    return m_mouse;
}

void InputRecorder::FlushMouse() {
    if (m_mouse.empty()) return;
    json mouse = json::object();
    if (m_mouse.left) mouse["left"] = *m_mouse.left;
    if (m_mouse.right) mouse["right"] = *m_mouse.right;
    if (m_mouse.position) {
        mouse["x"] = ScriptX(*m_mouse.position);
        mouse["y"] = ScriptY(*m_mouse.position);
    }
    if (m_mouse.wheel != 0.0f) mouse["wheel"] = static_cast<double>(m_mouse.wheel);
    std::fprintf(m_file, "{\"frame\":%d,\"mouse\":%s}\n", m_mouse.frame, mouse.dump().c_str());
    m_mouse = MouseLine{};
}

void InputRecorder::FingerDown(int32_t fingerId, Vector2 position) {
    if (InputRecorder* r = Listening()) r->Touch(fingerId, "began", position);
}

void InputRecorder::FingerMoved(int32_t fingerId, Vector2 position) {
    if (InputRecorder* r = Listening()) r->Touch(fingerId, "moved", position);
}

void InputRecorder::FingerUp(int32_t fingerId, Vector2 position, bool canceled) {
    if (InputRecorder* r = Listening()) r->Touch(fingerId, canceled ? "canceled" : "ended", position);
}

void InputRecorder::MouseButton(int32_t button, bool down) {
    InputRecorder* r = Listening();
    if (r == nullptr || (button != 0 && button != 1)) return;
    MouseLine* line = &r->Mouse();
    std::optional<bool>& slot = button == 0 ? line->left : line->right;
    // A second press or release of the same button in one frame needs a line of its own.
    if (slot || line->wheel != 0.0f) {
        r->FlushMouse();
        line = &r->Mouse();
    }
    (button == 0 ? line->left : line->right) = down;
}

void InputRecorder::MouseMoved(Vector2 position) {
    InputRecorder* r = Listening();
    if (r == nullptr) return;
    MouseLine* line = &r->Mouse();
    // The position acts before the buttons: once a button is in the line, a move goes on a new one.
    if (line->left || line->right || line->wheel != 0.0f) {
        r->FlushMouse();
        line = &r->Mouse();
    }
    line->position = position;
}

void InputRecorder::MouseWheel(float delta) {
    InputRecorder* r = Listening();
    if (r == nullptr || delta == 0.0f) return;
    MouseLine* line = &r->Mouse();
    // Two wheel values summed in one line would round differently from two additions.
    if (line->wheel != 0.0f) {
        r->FlushMouse();
        line = &r->Mouse();
    }
    line->wheel = delta;
}

void InputRecorder::Acceleration(Vector3 g) {
    InputRecorder* r = Listening();
    if (r == nullptr) return;
    r->FlushMouse();
    const json accel = {static_cast<double>(g.x), static_cast<double>(g.y), static_cast<double>(g.z)};
    r->Line("\"accel\":" + accel.dump());
}

void InputRecorder::Focus(bool hasFocus) {
    InputRecorder* r = Listening();
    if (r == nullptr) return;
    r->FlushMouse();
    r->Line(hasFocus ? "\"focus\":true" : "\"focus\":false");
}

void InputRecorder::Quit() {
    InputRecorder* r = Listening();
    if (r == nullptr) return;
    r->FlushMouse();
    r->Line("\"quit\":true");
}

void InputRecorder::EndFrame() {
    InputRecorder* r = Listening();
    if (r == nullptr) return;
    r->FlushMouse();
    errno = 0;
    if (std::fflush(r->m_file) == 0 && std::ferror(r->m_file) == 0) return;
    // Said once; the run goes on unrecorded rather than with a script that has holes in it.
    Log::Error("The input recording '" + r->m_path + "' cannot be written (" +
               (errno != 0 ? std::strerror(errno) : "a write failed") +
               "); the rest of the run is not recorded");
    s_active = nullptr;
}

}  // namespace Platform
