/*
 * Builds an engine on a headless backend and lets a test drive it frame by frame. The constructor
 * prepares the options, creates the backend, hands it to the engine and boots; stepping and scene
 * loading then do nothing unless that boot succeeded. Injected events go straight to the backend,
 * while log and trace checks read what the engine's trace captured.
 */
#include "platform/harness/HeadlessApp.h"

#include "platform/core/CommandLine.h"
#include "platform/core/Time.h"
#include "platform/harness/HarnessOptions.h"
#include "platform/headless/HeadlessBackend.h"

namespace Platform {

HeadlessApp::HeadlessApp(AppDefinition app, const std::vector<std::string>& args) {
    std::vector<std::string> all = args;
    bool headless = false;
    for (const auto& a : args) headless = headless || a == "--headless";
    // Added only when absent, so the caller may pass the flag too.
    if (!headless) all.insert(all.begin(), "--headless");
    // Each app gets a data folder of its own, so no test sees another's save files.
    HarnessOptions prepared = HarnessOptions::Prepare(all, "cupidora-app");
    std::optional<EngineOptions>& options = prepared.options;
    m_error = prepared.error;
    m_tempDataDir = prepared.tempDataDir;
    if (!options) {
        // An engine still exists so that the accessors stay valid; it is just never booted.
        m_engine = std::make_unique<Engine>(std::move(app), EngineOptions{}, nullptr);
        return;
    }
    const double dt = options->dt.value_or(CommandLine::kDefaultFixedStep);
    auto backend = std::make_unique<HeadlessBackend>(dt, std::move(prepared.script));
    // Taken before the move below, which leaves the unique_ptr empty.
    m_backend = backend.get();
    m_engine = std::make_unique<Engine>(std::move(app), std::move(*options), std::move(backend));
    // Switched on before Boot so that lines from the boot itself are captured.
    m_engine->trace().SetCapture(true);
    m_booted = m_engine->Boot();
    if (!m_booted) m_error = "the engine did not boot";
}

HeadlessApp::~HeadlessApp() {
    // The engine goes first, so it is gone before its data folder is deleted.
    m_engine.reset();
    HarnessOptions::RemoveTempDataDir(m_tempDataDir);
}

void HeadlessApp::Step(int32_t frames) {
    for (int32_t i = 0; i < frames && m_booted && !m_engine->finished(); ++i) m_engine->Step();
}

void HeadlessApp::StepSeconds(double seconds) {
    // Sums of frame times carry rounding error: ten times 0.1 comes to just under 1.0, and without
    // the microsecond taken off an eleventh frame would run.
    const double until = Time::timeAsDouble() + seconds - 1e-6;
    while (m_booted && !m_engine->finished() && Time::timeAsDouble() < until) m_engine->Step();
}

bool HeadlessApp::LoadScene(const std::string& name) { return m_booted && m_engine->LoadSceneNow(name); }

bool HeadlessApp::Inject(std::string_view jsonLine) {
    std::string why;
    // The next frame is the default for a line that names none.
    auto event = ScriptedInput::ParseLine(jsonLine, why, Time::frameCount() + 1);
    if (!event) {
        Log::Error("Injected input is not valid: " + why);
        return false;
    }
    Inject(*event);
    return true;
}

void HeadlessApp::Inject(const ScriptedInputEvent& event) {
    // The backend is null when the options were bad, and the event is then dropped.
    if (m_backend != nullptr) m_backend->Inject(event);
}

bool HeadlessApp::LogContains(std::string_view text, LogLevel level) const {
    for (const LogLine& l : log()) {
        if (l.level == level && l.text.find(text) != std::string::npos) return true;
    }
    return false;
}

int32_t HeadlessApp::CountTrace(std::string_view fragment) const {
    int32_t n = 0;
    // Counts lines, not occurrences: a line holding the fragment twice adds 1.
    for (const auto& line : trace()) n += line.find(fragment) != std::string::npos ? 1 : 0;
    return n;
}

}  // namespace Platform
