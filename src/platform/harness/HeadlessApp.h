#pragma once

#include "platform/core/AppDefinition.h"
#include "platform/core/Engine.h"
#include "platform/core/Trace.h"
#include "platform/input/ScriptedInput.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class HeadlessBackend;

// The headless engine driven from a test: options as on the command line, the application's
// start-up hooks and first scene, frames stepped by hand, input injected, log and trace read back.
// One may exist at a time; destroying it tears the engine down as a process end would.
class HeadlessApp {
public:
    explicit HeadlessApp(AppDefinition app, const std::vector<std::string>& args = {});
    HeadlessApp(const HeadlessApp&) = delete;
    HeadlessApp& operator=(const HeadlessApp&) = delete;
    ~HeadlessApp();

    // False when the options or the boot failed; `error()` says why.
    [[nodiscard]] bool booted() const { return m_booted; }
    [[nodiscard]] const std::string& error() const { return m_error; }
    [[nodiscard]] Engine& engine() { return *m_engine; }

    void Step(int32_t frames = 1);
    // Steps until at least this much more game time has passed.
    void StepSeconds(double seconds);
    // Loads a scene at once, outside the frame loop.
    bool LoadScene(const std::string& name);
    // One input-script line; without "frame" it acts from the next frame.
    bool Inject(std::string_view jsonLine);
    void Inject(const ScriptedInputEvent& event);

    [[nodiscard]] const std::vector<LogLine>& log() const { return m_engine->trace().logLines(); }
    [[nodiscard]] const std::vector<std::string>& trace() const { return m_engine->trace().lines(); }
    // Whether a captured log line of that level contains the text.
    [[nodiscard]] bool LogContains(std::string_view text, LogLevel level) const;
    [[nodiscard]] int32_t CountTrace(std::string_view fragment) const;

private:
    std::unique_ptr<Engine> m_engine;
    HeadlessBackend* m_backend = nullptr;  // owned by the engine
    std::string m_error;
    std::string m_tempDataDir;  // made for this app when no --data-dir was given; removed with it
    bool m_booted = false;
};

}  // namespace Platform
