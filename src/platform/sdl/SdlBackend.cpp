#include "platform/sdl/SdlBackend.h"

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Memory.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/GlWorkPacer.h"
#include "platform/sdl/PngWriter.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlVibrator.h"
#ifdef __ANDROID__
#include "platform/android/AndroidVibrator.h"
#elif defined(__EMSCRIPTEN__)
#include "platform/web/WebVibrator.h"
#endif

#include <SDL.h>
#include "platform/sdl/GlApi.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace Platform {
namespace {

constexpr double kDefaultFrameRate = 60.0;
// One notch of a mouse wheel reads as this much of the "Mouse ScrollWheel" axis.
constexpr float kWheelPerNotch = 0.1f;
// Of the display's usable area, what a new window may take, so its frame and the task bar fit.
constexpr float kDisplayShare = 0.9f;

std::string SdlError() {
    const char* e = SDL_GetError();
    return e != nullptr && *e != '\0' ? std::string(e) : std::string("no reason given");
}

double FramePeriod() {
    const int32_t fps = Application::targetFrameRate();
    return 1.0 / (fps > 0 ? static_cast<double>(fps) : kDefaultFrameRate);
}

}  // namespace

SdlBackend::SdlBackend(ScriptedInput script, ContextKind kind) : m_script(std::move(script)), m_kind(kind) {
#ifdef __EMSCRIPTEN__
    // A browser's GL is WebGL 2, which is OpenGL ES 3.0.
    m_kind = ContextKind::Es;
#endif
}

SdlBackend::~SdlBackend() { Close(); }

bool SdlBackend::Initialize(Engine& engine) {
    const EngineOptions& options = engine.options();
    m_offscreen = options.offscreen;
    // An autoplay stands in for the live devices as a script does.
    m_scripted = !options.inputFile.empty() || !m_script.empty() || engine.inputSource() != nullptr;
    if (options.dt) {
        m_fixedStep = static_cast<double>(*options.dt);
    } else if (m_offscreen) {
        m_fixedStep = 1.0 / 60.0;
    }
    m_screenshotFile = options.screenshotFile;
    m_screenshotFrame = options.screenshotFrame.value_or(1);

    // SDL reads the driver from the environment when the video subsystem starts.
    if (m_offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // A touch must never arrive a second time as a mouse event, nor the mouse as a touch.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    // SIGINT, SIGTERM and SIGHUP are the engine's own quit (QuitSignal), the same in every backend.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("SDL could not start its ") + (m_offscreen ? "off-screen " : "") +
                   "video driver: " + SdlError());
        Close();
        return false;
    }
    m_sdlStarted = true;
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (!m_offscreen && (chosen == nullptr || *chosen == '\0')) {
        // Without a display (and no driver chosen) SDL falls back to a driver that shows nothing;
        // never run unseen without a word.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver != nullptr &&
            (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
            Log::Warning("no display found: running off-screen; use --offscreen to say so, or set DISPLAY");
        }
    }
    if (!OpenWindow(engine) || !CreateContext()) {
        Close();
        return false;
    }
    m_renderer = std::make_unique<GlRenderer>(m_kind == ContextKind::Es);
    if (!m_renderer->Initialize()) {
        Log::Error("The OpenGL renderer could not start");
        Close();
        return false;
    }
    OpenAccelerometer();
    // A CI machine has no sound card; the dummy driver keeps the mixer's timing without one.
    if (m_offscreen) setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Opened once the first frame is out (Render); until then it holds what it is asked to play.
    m_audio = std::make_unique<SdlAudioDevice>();
#ifdef __ANDROID__
    m_vibrator = std::make_unique<AndroidVibrator>(SDL_AndroidGetJNIEnv());
#elif defined(__EMSCRIPTEN__)
    m_vibrator = std::make_unique<WebVibrator>();
#else
    auto rumble = std::make_unique<SdlVibrator>();
    m_rumble = rumble.get();
    m_vibrator = std::move(rumble);
#endif
    UpdateScreen();
    return true;
}

bool SdlBackend::OpenWindow(const Engine& engine) {
    const EngineOptions& options = engine.options();
    int width = options.screenWidth;
    int height = options.screenHeight;
    SDL_Rect usable{};
    if (!m_offscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // Scaled down, never up, keeping the portrait shape.
        const float fit =
            std::min({1.0f, kDisplayShare * static_cast<float>(usable.w) / static_cast<float>(width),
                      kDisplayShare * static_cast<float>(usable.h) / static_cast<float>(height)});
        width = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * fit)));
        height = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * fit)));
    }

    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (!m_offscreen) flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    m_window =
        SDL_CreateWindow("Cupidora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (m_window == nullptr) {
        Log::Error("SDL could not open a window: " + SdlError());
        return false;
    }
    return true;
}

bool SdlBackend::CreateContext() {
    const auto attempt = [this](ContextKind kind) {
        if (kind == ContextKind::Es) {
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        } else {
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        }
        m_context = SDL_GL_CreateContext(m_window);
        return m_context != nullptr;
    };
    if (!attempt(m_kind)) {
        const std::string first = SdlError();
        if (m_kind == ContextKind::Es || !attempt(ContextKind::Es)) {
            Log::Error("SDL could not make an OpenGL context: " + first);
            return false;
        }
        Log::Warning("No OpenGL 3.3 core context (" + first + "); drawing with OpenGL ES 3.0");
        m_kind = ContextKind::Es;
    }
    if (SDL_GL_MakeCurrent(m_window, m_context) != 0) {
        Log::Error("SDL could not make the OpenGL context current: " + SdlError());
        return false;
    }
    const int version = GlApi::ContextVersion();
    const bool es = GlApi::IsEs();
    if (version < (es ? 30 : 33)) {
        Log::Error("The OpenGL context is version " + std::to_string(version / 10) + "." +
                   std::to_string(version % 10) + (es ? " ES" : "") + ", older than the renderer needs");
        return false;
    }
    m_kind = es ? ContextKind::Es : ContextKind::Desktop;
#ifdef __EMSCRIPTEN__
    // A page draws once per animation frame of the browser, which is the display's pace; the
    // swap interval there would set the timing of a main loop that does not exist yet.
    m_vsync = true;
#else
    // Off-screen runs go as fast as they can; a window waits for the display where it may.
    m_vsync = !m_offscreen && SDL_GL_SetSwapInterval(1) == 0;
    if (m_offscreen) SDL_GL_SetSwapInterval(0);
#endif
    return true;
}

void SdlBackend::OpenAccelerometer() {
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return;  // no sensors here: the steady value stays
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        m_accelerometer = SDL_SensorOpen(i);
        if (m_accelerometer != nullptr) return;
    }
}

void SdlBackend::UpdateScreen() {
    if (m_window == nullptr) return;
    SDL_GL_GetDrawableSize(m_window, &m_drawableWidth, &m_drawableHeight);
    SDL_GetWindowSize(m_window, &m_windowWidth, &m_windowHeight);
    m_drawableWidth = std::max(1, m_drawableWidth);
    m_drawableHeight = std::max(1, m_drawableHeight);
    m_windowWidth = std::max(1, m_windowWidth);
    m_windowHeight = std::max(1, m_windowHeight);
    Screen::SetSize(m_drawableWidth, m_drawableHeight);
    Screen::SetOrientation(m_drawableHeight >= m_drawableWidth ? DeviceOrientation::Portrait
                                                               : DeviceOrientation::LandscapeLeft);
    const int display = std::max(0, SDL_GetWindowDisplayIndex(m_window));
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.w > 0 && mode.h > 0) {
        Screen::SetDisplaySize(mode.w, mode.h);
    } else {
        Screen::SetDisplaySize(m_drawableWidth, m_drawableHeight);
    }
    float dpi = 0.0f;
    if (SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0.0f) {
        // The display's DPI is per point; drawable pixels may be denser than points.
        Screen::SetDpi(dpi * static_cast<float>(m_drawableWidth) / static_cast<float>(m_windowWidth));
    }
}

double SdlBackend::NextFrameSeconds(Engine& /*engine*/) {
    using Clock = std::chrono::steady_clock;
    const double period = FramePeriod();
#ifdef __EMSCRIPTEN__
    // The browser's animation frames pace a page, and a page must never block.
    const bool sleep = false;
#else
    const bool sleep = !m_offscreen;
#endif
    if (sleep && m_clockStarted) {
        // Holds the target rate by sleeping. With vsync the swap has usually waited long enough
        // already, so the sleep stops short of the deadline and leaves the display the last word;
        // without it (or where a driver accepts the swap interval but does not wait) the sleep
        // is what keeps the frame rate down.
        const auto slack = std::chrono::milliseconds(m_vsync ? 2 : 0);
        if (m_nextFrame - slack > Clock::now()) std::this_thread::sleep_until(m_nextFrame - slack);
    }
    const Clock::time_point now = Clock::now();
    const double real = m_clockStarted ? std::chrono::duration<double>(now - m_lastFrame).count() : period;
    const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period));
    // A frame that ran late does not make the next ones hurry to catch up.
    m_nextFrame = m_clockStarted ? std::max(m_nextFrame + step, now) : now + step;
    if (m_nextFrame > now + step) m_nextFrame = now + step;
    m_lastFrame = now;
    m_clockStarted = true;
    return m_fixedStep.value_or(real);
}

void SdlBackend::PollEvents(Engine& engine) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) HandleEvent(engine, event);
    if (m_scripted) {
        m_script.Apply(engine, Time::frameCount());
        return;
    }
    if (m_accelerometer != nullptr) {
        float data[3] = {0.0f, 0.0f, 0.0f};
        if (SDL_SensorGetData(static_cast<SDL_Sensor*>(m_accelerometer), data, 3) == 0) {
            // SDL reports m/s² with +z out of the screen; the engine reads g with a phone lying
            // face up giving (0, 0, -1).
            const float g = static_cast<float>(SDL_STANDARD_GRAVITY);
            Input::Acceleration({-data[0] / g, -data[1] / g, -data[2] / g});
        }
    }
}

void SdlBackend::HandleEvent(Engine& engine, const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            engine.RequestQuit();
            return;
        case SDL_WINDOWEVENT:
            UpdateScreen();
#ifndef __EMSCRIPTEN__
            // (A page's focus and visibility reach the engine from the page itself, at once, in
            // WebHostLoop: a hidden page runs no frame that could read them from here.)
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine.NotifyFocus(true);
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine.NotifyFocus(false);
            // A minimized window is out of play even where it keeps the keyboard focus; restored,
            // it plays on only if it has the focus.
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) engine.NotifyFocus(false);
            if (event.window.event == SDL_WINDOWEVENT_RESTORED && m_window != nullptr &&
                (SDL_GetWindowFlags(m_window) & SDL_WINDOW_INPUT_FOCUS) != 0)
                engine.NotifyFocus(true);
#endif
            return;
        case SDL_APP_WILLENTERBACKGROUND:
            engine.NotifyFocus(false);
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            engine.NotifyFocus(true);
            return;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            if (m_rumble != nullptr) m_rumble->HandleEvent(event);
            return;
        default:
            break;
    }
    if (m_scripted) return;  // the script stands in for every live input device
    switch (event.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleTouch(event);
            return;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            Input::MouseMoved(
                {static_cast<float>(event.motion.x) * static_cast<float>(m_drawableWidth) /
                     static_cast<float>(m_windowWidth),
                 static_cast<float>(m_windowHeight - event.motion.y) * static_cast<float>(m_drawableHeight) /
                     static_cast<float>(m_windowHeight)});
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return;
            int32_t button = -1;
            if (event.button.button == SDL_BUTTON_LEFT) button = 0;
            if (event.button.button == SDL_BUTTON_RIGHT) button = 1;
            if (event.button.button == SDL_BUTTON_MIDDLE) button = 2;
            if (button < 0) return;
            Input::MouseMoved(
                {static_cast<float>(event.button.x) * static_cast<float>(m_drawableWidth) /
                     static_cast<float>(m_windowWidth),
                 static_cast<float>(m_windowHeight - event.button.y) * static_cast<float>(m_drawableHeight) /
                     static_cast<float>(m_windowHeight)});
            Input::MouseButton(button, event.type == SDL_MOUSEBUTTONDOWN);
            return;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
            float notches = event.wheel.preciseY;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            Input::MouseWheel(notches * kWheelPerNotch);
            return;
        }
        default:
            return;
    }
}

void SdlBackend::HandleTouch(const SDL_Event& event) {
    const SDL_TouchFingerEvent& f = event.tfinger;
    if (f.touchId == SDL_MOUSE_TOUCHID) return;
    // SDL gives 0-1 across the window from its top left; the engine wants pixels from the bottom left.
    const Vector2 position{std::clamp(f.x, 0.0f, 1.0f) * static_cast<float>(m_drawableWidth),
                           (1.0f - std::clamp(f.y, 0.0f, 1.0f)) * static_cast<float>(m_drawableHeight)};
    const auto device = static_cast<int64_t>(f.touchId);
    const auto finger = static_cast<int64_t>(f.fingerId);
    if (event.type == SDL_FINGERDOWN) {
        Input::FingerDown(m_fingers.Press(device, finger), position);
    } else if (event.type == SDL_FINGERMOTION) {
        if (const int32_t id = m_fingers.Find(device, finger); id >= 0) Input::FingerMoved(id, position);
    } else {
        if (const int32_t id = m_fingers.Release(device, finger); id >= 0) Input::FingerUp(id, position);
    }
}

void SdlBackend::SceneLoaded(Engine& engine) {
    if (m_renderer != nullptr) m_renderer->WarmScene(engine);
    // The scene just gone, and the GL stores it drew from, were freed in among blocks that live
    // on (the driver's, the new scene's), and the heap would keep those pages resident for the
    // rest of the run: a long play's memory crept by megabytes. The load has stalled this frame
    // already.
    Memory::ReturnFreePages();
}

void SdlBackend::Render(Engine& engine) {
    if (m_renderer == nullptr) {
        // Never initialized: the frame's render steps still run, as they would headless.
        engine.RunPostRenderStep();
        engine.RunGuiStep();
        return;
    }
    m_renderer->RenderFrame(engine, m_drawableWidth, m_drawableHeight);
    if (!m_screenshotFile.empty() && Time::frameCount() == m_screenshotFrame) {
        FrameCapture shot;
        Capture(shot);
        if (PngWriter::Write(m_screenshotFile, shot.width, shot.height, shot.pixels)) {
            Log::Message("Screenshot of frame " + std::to_string(m_screenshotFrame) + " written to " +
                         m_screenshotFile);
        } else {
            // The picture the run was asked for is lost (the error is logged): the run goes on as
            // it would have, but its end is not a normal one.
            engine.SetExitStatus(1);
        }
    }
    if (m_captureNext) {
        Capture(m_capture);
        m_captureNext = false;
    }
    SDL_GL_SwapWindow(m_window);
    // Hands the frame's commands to the driver. Off-screen (and in some windows) nothing else
    // does, and Mesa's queue would then grow with every frame for the life of the run.
    glFlush();
    ThrottleFrames();
    // The sound device, the controllers' rumble and the boot's first scene are made ready once its
    // first frame is out, which they would only have delayed; a run that ends with this frame needs
    // none of it.
    if (engine.endsAfterThisFrame()) return;
    if (!m_firstFrameOut) StartAfterFirstFrame();
    m_renderer->WarmSceneIfNew(engine);
}

void SdlBackend::StartAfterFirstFrame() {
    m_firstFrameOut = true;
    // A long drawn run frees many megabytes of the GL driver's stores. From here on each large
    // block has a mapping of its own, which a free gives back; set before the first frame, it made
    // each of the start's large buffers fault its pages in anew (2-3 ms of the start).
    Memory::MapLargeBlocks();
    // Nothing keeps the device between calls (the engine asks audio() each time), so a device that
    // cannot open can go: the engine then plays sounds silently by their length.
    if (m_audio != nullptr && !m_audio->Open()) m_audio.reset();
    if (m_rumble != nullptr) m_rumble->Start();
}

void SdlBackend::ThrottleFrames() {
#ifndef __EMSCRIPTEN__  // WebGL cannot wait on a fence, and the browser keeps its own frame queue.
    // A software GL rasterizes on its own threads behind the frames it is handed; off-screen
    // nothing paces the loop, and with a heavy scene the queued frames (and the memory they hold)
    // would pile up without end. At most two frames are in flight: this one waits until the one
    // before has been drawn.
    void* previous = m_frameFence;
    m_frameFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (previous == nullptr) return;
    if (!GlWorkPacer::AwaitAndDelete(previous, true) && !m_reportedFenceFailure) {
        Log::Warning("The GL driver could not wait for a drawn frame; frames are not paced");
        m_reportedFenceFailure = true;
    }
#endif
}

void SdlBackend::Capture(FrameCapture& out) const {
    out.width = m_drawableWidth;
    out.height = m_drawableHeight;
    out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    // The picture is opaque whatever alpha the blending left in the framebuffer.
    for (Color32& p : out.pixels) p.a = 255;
}

AudioDevice* SdlBackend::audio() { return m_audio.get(); }

int32_t SdlBackend::drawCalls() const { return m_renderer != nullptr ? m_renderer->drawCalls() : 0; }

double SdlBackend::rendererCpuSeconds() const {
    return m_renderer != nullptr ? m_renderer->cpuSeconds() : 0.0;
}

uint64_t SdlBackend::pacedPieces() const { return m_renderer != nullptr ? m_renderer->pacer().pieces() : 0; }

int32_t SdlBackend::culledRenderers() const {
    return m_renderer != nullptr ? m_renderer->culledRenderers() : 0;
}

void SdlBackend::Shutdown(Engine& /*engine*/) { Close(); }

void SdlBackend::Close() {
    // GL objects go while their context is still current.
    if (m_frameFence != nullptr) glDeleteSync(static_cast<GLsync>(m_frameFence));
    m_frameFence = nullptr;
    m_renderer.reset();
    m_audio.reset();
    m_rumble = nullptr;
    m_vibrator.reset();
    if (m_accelerometer != nullptr) SDL_SensorClose(static_cast<SDL_Sensor*>(m_accelerometer));
    m_accelerometer = nullptr;
    if (m_context != nullptr) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    m_context = nullptr;
    if (m_window != nullptr) SDL_DestroyWindow(m_window);
    m_window = nullptr;
    m_fingers.Clear();
    if (m_sdlStarted) SDL_Quit();
    m_sdlStarted = false;
}

}  // namespace Platform
