#pragma once

#include "platform/core/Log.h"
#include "platform/math/Rect.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Platform {

// The kind of device the engine reports; the headless and off-screen backends can pretend to be a
// phone, a window is always the desktop.
enum class RuntimePlatform : int32_t { Desktop = 0, Android = 1, IOS = 2 };

// Everything the command line can set, with the defaults that apply without it.
struct EngineOptions {
    std::string scene;  // empty: the application's first scene
    bool headless = false;
    bool offscreen = false;
    std::optional<int32_t> frames;
    std::optional<double> seconds;
    std::optional<float> dt;
    std::optional<uint32_t> seed;
    int32_t screenWidth = 720;
    int32_t screenHeight = 1280;
    std::optional<Rect> safeArea;  // pixels, origin bottom-left; the whole screen when absent
    RuntimePlatform platform = RuntimePlatform::Desktop;
    std::string language = "English";
    bool languageGiven = false;  // --lang was given; else the host may take the device's own
    std::string dataDir;       // empty: the per-user folder
    std::string resourcesDir;  // empty: the packaged resources
    std::string inputFile;
    std::string traceFile;
    std::string recordFile;  // empty: the run's input is not recorded
    std::string screenshotFile;
    std::optional<int32_t> screenshotFrame;
    LogLevel logLevel = LogLevel::Warning;  // the lowest level stderr shows
    std::string autoplay;                   // empty: no autoplay; else match, mismatch, idle or random
    int32_t plays = 1;                      // plays the autoplay finishes before it quits
};

}  // namespace Platform
