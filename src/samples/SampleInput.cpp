/*
 * Builds a debug display on each GUI call from the input manager's values. Finger markers are
 * drawn first, then a flick is handed to the line drawer, and finally one label shows a report
 * that was put together in m_text. The report is rebuilt from nothing each time, while the flick's
 * line stays in the line drawer until another flick replaces it.
 */
#include "samples/SampleInput.h"

#include "input/InputManager.h"
#include "platform/core/Screen.h"
#include "platform/ui/Gui.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace BaseSample {

using BaseSystem::InputManager;
using BaseSystem::TouchInfo;
using Platform::Vector2;

namespace {

// The switch has no default label, so a compiler can warn when a new state is not handled. A value
// outside the enumeration ends at the last return, like Illegal.
const char* StateName(BaseSystem::TouchState state) {
    switch (state) {
        case BaseSystem::TouchState::Began:
            return "Began";
        case BaseSystem::TouchState::Ended:
            return "Ended";
        case BaseSystem::TouchState::Moved:
            return "Moved";
        case BaseSystem::TouchState::Illegal:
            break;
    }
    return "Illegal";
}

// The shortest text that reads back as the same float, as the default number format writes it.
void AppendFloat(std::string& out, float value) {
    // The shortest form of a float is well under 32 characters, so the conversion can't run out of
    // room. to_chars writes no terminator, which is why the end of the text is taken from
    // result.ptr.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void AppendVector(std::string& out, Vector2 v) {
    // Room for the widest float in full (39 digits before the point); snprintf returns the length
    // it would have written, so only what fits in the buffer is taken.
    char buffer[128];
    // Each number takes at most 42 characters (sign, 39 digits, point, one decimal), so the
    // longest text is 88 with the brackets and separator.
    const int n = std::snprintf(buffer, sizeof buffer, "(%.1f, %.1f)", static_cast<double>(v.x),
                                static_cast<double>(v.y));
    // A negative n means that formatting failed, and nothing is added. The limit of size - 1
    // leaves out the terminator.
    if (n > 0) out.append(buffer, std::min(static_cast<size_t>(n), sizeof buffer - 1));
}

void AppendLine(std::string& out, const char* label, const std::string& value) {
    out += label;
    out += value;
    out += '\n';
}

}  // namespace

void SampleInput::OnGUI() {
    InputManager* input = InputManager::instance();
    // Without a manager nothing is drawn, and text() goes on returning what the last complete call
    // built.
    if (input == nullptr) return;
    // The style is a copy, so the larger font stays out of the shared skin.
    Platform::GuiStyle style = Platform::Gui::skin().label;
    style.fontSize = 24;

    for (int32_t id = 0; id < InputManager::FINGER_COUNT; ++id) {
        const TouchInfo& s = input->GetTouchInfoRecord(id)->FindRecentInfo(0);
        if (s.IsIllegal() || !m_touchImage) continue;
        // The marker is five times the texture's size and centred on the finger: a texture 16 wide
        // gives w = 80, and the left edge lies 40 before the position.
        const float w = static_cast<float>(m_touchImage->width()) * 5.0f;
        const float h = static_cast<float>(m_touchImage->height()) * 5.0f;
        Platform::Gui::DrawTexture({s.position().x - w * 0.5f, s.position().y - h * 0.5f, w, h},
                                   m_touchImage);
    }

    Vector2 start;
    Vector2 end;
    const bool flick = input->GetFlickPosition(start, end);
    m_text.clear();
    m_text += flick ? "IsFlick:True\n" : "IsFlick:False\n";
    // start and end are used only when a flick was reported.
    if (flick) {
        if (GLDrawTest* lines = m_glDrawTest.get()) {
            const auto height = static_cast<float>(Platform::Screen::height());
            // The flick's y is turned over because the line drawer counts from the bottom: at a
            // height of 800, y = 100 becomes 700. Index 0 adds a line to an empty list at the
            // first flick and overwrites it at later ones.
            lines->SetDrawLine(0, {start.x, height - start.y}, {end.x, height - end.y});
        }
    }

    std::string value;
    m_text += "Pinch\n";
    AppendLine(m_text, "\ttouchCount:", std::to_string(input->touchCount()));
    AppendLine(m_text, "\tisPinch:", input->isPinch() ? "True" : "False");
    const std::pair<const char*, float> pinch[] = {{"\tpinchRatio:", input->pinchRatio()},
                                                   {"\tpinchDelta:", input->pinchDelta()},
                                                   {"\tpinchStartLength:", input->pinchStartLength()},
                                                   {"\tpinchCurrentLength:", input->pinchCurrentLength()}};
    for (const auto& [label, number] : pinch) {
        // AppendFloat only appends, so the shared string must be emptied before each number.
        value.clear();
        AppendFloat(value, number);
        AppendLine(m_text, label, value);
    }
    m_text += "\n";

    for (int32_t id = 0; id < InputManager::FINGER_COUNT; ++id) {
        const TouchInfo& s = input->GetTouchInfoRecord(id)->FindRecentInfo(0);
        // The closing bracket travels with the value, which makes the line read "Record[0]" for
        // the first finger.
        AppendLine(m_text, "Record[", std::to_string(id) + "]");
        AppendLine(m_text, "\tid:", std::to_string(s.id()));
        AppendLine(m_text, "\tstate:", StateName(s.state()));
        value.clear();
        AppendFloat(value, s.time());
        AppendLine(m_text, "\ttime:", value);
        for (const auto& [label, v] :
             {std::pair{"\tposition:", s.position()}, std::pair{"\tappPosition:", s.appPosition()},
              std::pair{"\tnativePosition:", s.nativePosition()}}) {
            value.clear();
            AppendVector(value, v);
            AppendLine(m_text, label, value);
        }
    }

    const auto screenW = static_cast<float>(Platform::Screen::width());
    const auto screenH = static_cast<float>(Platform::Screen::height());
    Platform::Gui::Label({0.0f, 0.0f, screenW, screenH}, m_text, style);
}

}  // namespace BaseSample
