#pragma once

#include "platform/core/AppDefinition.h"
#include "platform/core/Engine.h"
#include "platform/sdl/SdlBackend.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform {

// The window backend driven from a test through SDL's off-screen driver: boots an engine on an
// empty scene named "S" (objects are made afterwards with SceneObject::Create), steps frames and
// hands back each frame as it was drawn. One may exist at a time, and never beside a HeadlessApp.
class OffscreenApp {
public:
    explicit OffscreenApp(const std::vector<std::string>& args = {},
                          SdlBackend::ContextKind kind = SdlBackend::ContextKind::Desktop);
    // The same for a whole application: its start-up hooks run and `--scene` picks its first scene.
    OffscreenApp(AppDefinition app, const std::vector<std::string>& args,
                 SdlBackend::ContextKind kind = SdlBackend::ContextKind::Desktop);
    OffscreenApp(const OffscreenApp&) = delete;
    OffscreenApp& operator=(const OffscreenApp&) = delete;
    ~OffscreenApp();

    // False when the options or the boot failed; `error()` says why, with the engine's errors.
    [[nodiscard]] bool booted() const { return m_booted; }
    [[nodiscard]] const std::string& error() const { return m_error; }
    [[nodiscard]] Engine& engine() { return *m_engine; }
    [[nodiscard]] SdlBackend& backend() { return *m_backend; }

    // Steps one frame and returns it as drawn (empty when the engine is not running).
    const FrameCapture& DrawFrame();
    // Every error the engine logged so far, one a line.
    [[nodiscard]] std::string Errors() const;

private:
    std::unique_ptr<Engine> m_engine;
    SdlBackend* m_backend = nullptr;  // owned by the engine
    std::string m_error;
    std::string m_tempDataDir;
    bool m_booted = false;
};

}  // namespace Platform
