#pragma once

#include "platform/math/Rect.h"

#include <cstdint>

namespace Platform {

enum class DeviceOrientation : int32_t {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    FaceUp = 5,
    FaceDown = 6,
};

// The values behind the static queries below; plain data, reset at every boot.
struct ScreenState {
    int32_t width = 720;
    int32_t height = 1280;
    Rect safeArea{};
    bool hasSafeArea = false;
    DeviceOrientation orientation = DeviceOrientation::Unknown;
    int32_t displayWidth = 720;
    int32_t displayHeight = 1280;
    float dpi = 96.0f;
};

// The screen as the backend reports it: pixels, origin bottom-left.
class Screen {
public:
    Screen() = delete;

    [[nodiscard]] static int32_t width() { return s.width; }
    [[nodiscard]] static int32_t height() { return s.height; }
    // The part not covered by notches or rounded corners.
    [[nodiscard]] static Rect safeArea() {
        return s.hasSafeArea ? s.safeArea : Rect(0, 0, float(s.width), float(s.height));
    }
    [[nodiscard]] static DeviceOrientation orientation() { return s.orientation; }
    // The display's current resolution (on a desktop, the monitor; headless, the screen).
    [[nodiscard]] static int32_t displayWidth() { return s.displayWidth; }
    [[nodiscard]] static int32_t displayHeight() { return s.displayHeight; }
    [[nodiscard]] static float dpi() { return s.dpi; }

    // For backends.
    static void SetSize(int32_t w, int32_t h) {
        s.width = w > 0 ? w : 1;
        s.height = h > 0 ? h : 1;
    }
    static void SetSafeArea(Rect area) {
        s.safeArea = area;
        s.hasSafeArea = true;
    }
    static void ClearSafeArea() { s.hasSafeArea = false; }
    static void SetOrientation(DeviceOrientation o) { s.orientation = o; }
    static void SetDisplaySize(int32_t w, int32_t h) {
        s.displayWidth = w;
        s.displayHeight = h;
    }
    static void SetDpi(float value) { s.dpi = value; }
    static void Reset() { s = ScreenState{}; }

private:
    static inline ScreenState s{};
};

}  // namespace Platform
