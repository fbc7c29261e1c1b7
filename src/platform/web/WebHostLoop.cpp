// The browser's host: arguments from the page address, frames from the browser's animation frames,
// and what a phone's platform would tell the game: the language, focus and visibility, the page
// going away, the data folder kept in IndexedDB, and the analytics collector.

#include "platform/analytics/Analytics.h"
#include "platform/core/AddressOptions.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineOptions.h"
#include "platform/core/HostLoop.h"
#include "platform/core/Log.h"
#include "platform/core/SystemLanguage.h"
#include "platform/core/Time.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/web/WebAnalyticsSink.h"
#include "platform/web/WebPage.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace Platform::HostLoop {
namespace {

// Where the page's data file puts the fonts (see web/CMakeLists.txt).
constexpr const char* kPackedFontDir = "/fonts";
// The folder web/library.js keeps in IndexedDB; the data folder is the "cupidora" folder in it,
// as it is in $XDG_DATA_HOME on a desktop.
constexpr const char* kStoredFolder = "/persistent";

// The engine between animation frames; the browser calls Frame with no arguments.
std::unique_ptr<Engine> s_engine;
AddressOptions::PageOptions s_page;
bool s_active = true;  // shown and with focus

void End() {
    emscripten_cancel_main_loop();
    const int status = s_engine->Run();  // finished: only works out the status
    s_engine.reset();
    // Runs the exit handlers, flushes standard output and error, and tells the page the status.
    std::exit(status);
}

void Frame() {
    s_engine->Step();
    if (Time::frameCount() == 1) {
        // The page marks the time its first frame was drawn.
        EM_ASM({
            if (Module['onFirstFrame']) Module['onFirstFrame']();
        });
    }
    if (s_engine->finished()) End();
}

// The collector the reports are also sent to: the address's, else the page's config.json's.
std::string Collector() {
    if (!s_page.analytics.empty()) return s_page.analytics;
    const std::string configured = WebPage::Take(cupidora_page_setting("analytics"));
    if (configured.empty()) return {};
    if (!AddressOptions::IsCollectorAddress(configured)) {
        Log::Error("config.json: the analytics address '" + configured +
                   "' does not start with http:// or https://; reports are not sent");
        return {};
    }
    return configured;
}

}  // namespace

std::optional<std::vector<std::string>> Begin(int /*argc*/, char** /*argv*/, std::string& error) {
    // The fonts travel in the page's data file; a folder set by hand still wins.
    setenv("CUPIDORA_FONT_DIR", kPackedFontDir, 0);
    setenv("XDG_DATA_HOME", kStoredFolder, 0);
    const char* query = emscripten_run_script_string("location.search");
    return AddressOptions::ToArguments(query != nullptr ? query : "", error, &s_page);
}

void DescribeDevice(EngineOptions& options) {
    if (!options.languageGiven) {
        const SystemLanguage language = SystemLanguageFromLocale(WebPage::Take(cupidora_browser_language()));
        if (language != SystemLanguage::Unknown) options.language = SystemLanguageName(language);
    }
    const bool finger = emscripten_run_script_int("matchMedia('(pointer: coarse)').matches ? 1 : 0") != 0;
    if (!finger) return;
    const bool apple = emscripten_run_script_int(
                           "/iPhone|iPad|iPod/.test(navigator.userAgent) || "
                           "(navigator.platform === 'MacIntel' && navigator.maxTouchPoints > 1) ? 1 : 0") != 0;
    options.platform = apple ? RuntimePlatform::IOS : RuntimePlatform::Android;
}

int Run(std::unique_ptr<Engine> engine) {
    s_engine = std::move(engine);
    if (const std::string lost = WebPage::Take(cupidora_storage_error()); !lost.empty()) {
        Log::Error("The browser's storage could not be read (" + lost +
                   "): this run's saves are kept in memory only");
    }
    if (const std::string collector = Collector(); !collector.empty())
        Analytics::SetSink(std::make_unique<WebAnalyticsSink>(collector));
    cupidora_start_page_services();
    // Every animation frame; never returns (the stack unwinds into the browser's event loop).
    emscripten_set_main_loop(Frame, 0, 1);
    return 0;
}

}  // namespace Platform::HostLoop

// The page was hidden or shown, lost or got the focus: `active` when it is shown with focus. As on
// a phone, the game pauses without it (and the save store saves). This runs between frames, at
// once: a hidden page gets no animation frames, so nothing could wait for the next one.
extern "C" EMSCRIPTEN_KEEPALIVE void cupidora_page_active(int active) {
    using namespace Platform::HostLoop;
    Platform::Engine* engine = s_engine.get();
    const bool now = active != 0;
    if (engine == nullptr || engine->finished() || now == s_active) return;
    s_active = now;
    // The time the page spent away is no frame's; the first frame back is one ordinary frame.
    if (now) {
        if (auto* sdl = dynamic_cast<Platform::SdlBackend*>(&engine->backend())) sdl->RestartFrameClock();
    }
    engine->NotifyFocus(now);
}

// The page is going away (closed, reloaded, navigated from): the run ends now as a quit does,
// quit notifications and the save included, since no further frame will come.
extern "C" EMSCRIPTEN_KEEPALIVE void cupidora_page_gone() {
    using namespace Platform::HostLoop;
    if (!s_engine || s_engine->finished()) return;
    s_engine->QuitNow();
    End();
}
