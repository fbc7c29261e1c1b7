#pragma once

#include "platform/core/Backend.h"
#include "platform/input/ScriptedInput.h"
#include "platform/math/Color32.h"
#include "platform/sdl/SdlFingerMap.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace Platform {

class GlRenderer;
class SdlAudioDevice;
class SdlVibrator;
class Vibrator;

// A frame as it was drawn, read back from the default framebuffer before the swap.
struct FrameCapture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<Color32> pixels;  // row by row from the bottom, like screen pixels

    [[nodiscard]] bool empty() const { return pixels.empty(); }
    // Transparent black outside the picture.
    [[nodiscard]] Color32 At(int32_t x, int32_t y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return {};
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

// The window backend: an SDL2 window (or SDL's off-screen driver with `--offscreen`) with an
// OpenGL 3.3 core context, live touch, mouse, wheel and accelerometer input (or an input script),
// focus and quit events, frame pacing, and screenshots.
class SdlBackend final : public Backend {
public:
    enum class ContextKind : int32_t { Desktop = 0, Es = 1 };

    // With `kind` Es the context is OpenGL ES 3.0 and the shaders take their ES preamble, as on a
    // phone; Desktop falls back to it when no 3.3 core context can be made.
    explicit SdlBackend(ScriptedInput script = {}, ContextKind kind = ContextKind::Desktop);
    ~SdlBackend() override;

    bool Initialize(Engine& engine) override;
    double NextFrameSeconds(Engine& engine) override;
    void PollEvents(Engine& engine) override;
    void Render(Engine& engine) override;
    void SceneLoaded(Engine& engine) override;
    void Shutdown(Engine& engine) override;
    // SDL2_mixer, or nullptr when no audio device could be opened (off-screen runs use SDL's
    // silent "dummy" driver unless SDL_AUDIODRIVER names another). The device opens once the first
    // frame is out; what is played before waits for it.
    AudioDevice* audio() override;
    // Controller rumble on a desktop, the vibrator service on Android, navigator.vibrate in a
    // browser.
    Vibrator* vibrator() override { return m_vibrator.get(); }
    // The next frame counts as one ordinary frame, whatever time has gone by since the last one:
    // for a host that gave no frames for a while on purpose (a hidden page).
    void RestartFrameClock() { m_clockStarted = false; }

    // Draw calls of the last drawn frame.
    [[nodiscard]] int32_t drawCalls() const;
    // Seconds the renderer's own CPU work took in the last drawn frame, GL calls left out.
    [[nodiscard]] double rendererCpuSeconds() const;
    // Mesh renderers the last drawn frame culled as outside every camera that looked for them.
    [[nodiscard]] int32_t culledRenderers() const;
    // Pieces the renderer has handed a software GL so far (see GlWorkPacer); 0 on a GPU.
    [[nodiscard]] uint64_t pacedPieces() const;
    // The renderer, once initialized; nullptr before and when the GL was unusable.
    [[nodiscard]] GlRenderer* renderer() { return m_renderer.get(); }
    // The kind of context in use once initialized.
    [[nodiscard]] ContextKind contextKind() const { return m_kind; }
    // Keeps a copy of the next frame drawn, read exactly as a screenshot would be.
    void CaptureNextFrame() { m_captureNext = true; }
    [[nodiscard]] const FrameCapture& lastCapture() const { return m_capture; }

private:
    bool OpenWindow(const Engine& engine);
    bool CreateContext();
    void OpenAccelerometer();
    void UpdateScreen();
    void HandleEvent(Engine& engine, const SDL_Event& event);
    void HandleTouch(const SDL_Event& event);
    void Capture(FrameCapture& out) const;
    // Holds the loop to at most two frames in the driver's queue.
    void ThrottleFrames();
    // What waits for the first frame to be out: large blocks in mappings of their own, the audio
    // device (dropped when it cannot open) and the controllers' rumble.
    void StartAfterFirstFrame();
    void Close();

    ScriptedInput m_script;
    ContextKind m_kind;
    bool m_scripted = false;
    bool m_offscreen = false;
    bool m_vsync = false;
    bool m_sdlStarted = false;
    bool m_firstFrameOut = false;  // StartAfterFirstFrame has run
    std::optional<double> m_fixedStep;
    std::string m_screenshotFile;
    int32_t m_screenshotFrame = 1;

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;     // SDL_GLContext
    void* m_frameFence = nullptr;  // GLsync of the last frame handed to the driver
    bool m_reportedFenceFailure = false;
    void* m_accelerometer = nullptr;  // SDL_Sensor
    std::unique_ptr<GlRenderer> m_renderer;
    std::unique_ptr<SdlAudioDevice> m_audio;
    std::unique_ptr<Vibrator> m_vibrator;
    SdlVibrator* m_rumble = nullptr;  // m_vibrator on a desktop, which follows controller events
    SdlFingerMap m_fingers;
    int32_t m_drawableWidth = 1;
    int32_t m_drawableHeight = 1;
    int32_t m_windowWidth = 1;
    int32_t m_windowHeight = 1;

    std::chrono::steady_clock::time_point m_lastFrame{};
    std::chrono::steady_clock::time_point m_nextFrame{};
    bool m_clockStarted = false;

    bool m_captureNext = false;
    FrameCapture m_capture;
};

}  // namespace Platform
