// The browser's host: arguments from the page address, frames from the browser's animation frames.

#include "platform/core/AddressOptions.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineOptions.h"
#include "platform/core/HostLoop.h"
#include "platform/core/Time.h"

#include <emscripten.h>

#include <cstdlib>

namespace Platform::HostLoop {
namespace {

// Where the page's data file puts the fonts (see web/CMakeLists.txt).
constexpr const char* kPackedFontDir = "/fonts";

// The engine between animation frames; the browser calls Frame with no arguments.
std::unique_ptr<Engine> s_engine;

void Frame() {
    s_engine->Step();
    if (Time::frameCount() == 1) {
        // The page marks the time its first frame was drawn.
        EM_ASM({
            if (Module['onFirstFrame']) Module['onFirstFrame']();
        });
    }
    if (!s_engine->finished()) return;
    emscripten_cancel_main_loop();
    const int status = s_engine->Run();  // finished: only works out the status
    s_engine.reset();
    // Runs the exit handlers, flushes standard output and error, and tells the page the status.
    std::exit(status);
}

}  // namespace

std::optional<std::vector<std::string>> Begin(int /*argc*/, char** /*argv*/, std::string& error) {
    // The fonts travel in the page's data file; a folder set by hand still wins.
    setenv("CUPIDORA_FONT_DIR", kPackedFontDir, 0);
    const char* query = emscripten_run_script_string("location.search");
    return AddressOptions::ToArguments(query != nullptr ? query : "", error);
}

void DescribeDevice(EngineOptions& options) {
    const bool finger = emscripten_run_script_int("matchMedia('(pointer: coarse)').matches ? 1 : 0") != 0;
    if (!finger) return;
    const bool apple = emscripten_run_script_int(
                           "/iPhone|iPad|iPod/.test(navigator.userAgent) || "
                           "(navigator.platform === 'MacIntel' && navigator.maxTouchPoints > 1) ? 1 : 0") != 0;
    options.platform = apple ? RuntimePlatform::IOS : RuntimePlatform::Android;
}

int Run(std::unique_ptr<Engine> engine) {
    s_engine = std::move(engine);
    // Every animation frame; never returns (the stack unwinds into the browser's event loop).
    emscripten_set_main_loop(Frame, 0, 1);
    return 0;
}

}  // namespace Platform::HostLoop
