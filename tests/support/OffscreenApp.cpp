/*
 * Builds an engine on SDL's off-screen driver, boots it and draws single frames whose capture a
 * test can inspect. The constructor turns the arguments into options, hands the backend to the
 * engine and records any failure in m_error. DrawFrame then steps the engine once per call.
 */
#include "support/OffscreenApp.h"

#include "platform/core/Log.h"
#include "platform/harness/HarnessOptions.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace Platform {

namespace {

AppDefinition EmptyApp() {
    AppDefinition app;
    app.firstScene = "S";
    app.scenes.push_back({"S", [] {}});
    return app;
}

}  // namespace

OffscreenApp::OffscreenApp(const std::vector<std::string>& args, SdlBackend::ContextKind kind)
    : OffscreenApp(EmptyApp(), args, kind) {}

OffscreenApp::OffscreenApp(AppDefinition app, const std::vector<std::string>& args,
                           SdlBackend::ContextKind kind) {
    // The test chooses the driver itself, so it never depends on the shell it runs in.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::vector<std::string> all = args;
    all.insert(all.begin(), "--offscreen");
    HarnessOptions prepared = HarnessOptions::Prepare(all, "cupidora-sdl");
    std::optional<EngineOptions>& options = prepared.options;
    m_error = prepared.error;
    m_tempDataDir = prepared.tempDataDir;
    // Even without usable options an engine is made, with no backend and no Boot, because Errors()
    // dereferences m_engine unconditionally.
    if (!options) {
        m_engine = std::make_unique<Engine>(std::move(app), EngineOptions{}, nullptr);
        return;
    }
    auto backend = std::make_unique<SdlBackend>(std::move(prepared.script), kind);
    // The engine takes ownership below, so this plain pointer is valid only as long as m_engine
    // lives.
    m_backend = backend.get();
    m_engine = std::make_unique<Engine>(std::move(app), std::move(*options), std::move(backend));
    m_engine->trace().SetCapture(true);
    m_booted = m_engine->Boot();
    if (!m_booted) m_error = "the engine did not boot with the off-screen driver: " + Errors();
}

OffscreenApp::~OffscreenApp() {
    // The engine goes first, so it is gone before its temporary data folder is removed.
    m_engine.reset();
    HarnessOptions::RemoveTempDataDir(m_tempDataDir);
}

const FrameCapture& OffscreenApp::DrawFrame() {
    static const FrameCapture kNone{};
    if (!m_booted || m_engine->finished()) return kNone;
    // The capture has to be requested before Step, which draws the frame.
    m_backend->CaptureNextFrame();
    m_engine->Step();
    return m_backend->lastCapture();
}

std::string OffscreenApp::Errors() const {
    std::string all;
    for (const LogLine& line : m_engine->trace().logLines()) {
        if (line.level == LogLevel::Error) all += line.text + "\n";
    }
    return all;
}

}  // namespace Platform
