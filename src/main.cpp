// Parses the command line, picks a backend and runs the game.

#include "content/CupidoraApp.h"
#include "platform/core/CommandLine.h"
#include "platform/core/Engine.h"
#include "platform/core/HostLoop.h"
#include "platform/core/QuitSignal.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/input/ScriptedInput.h"
#include "platform/sdl/SdlBackend.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kExitBadCommandLine = 2;

// Prints the reason and returns the exit code in one step, so main can end with it at each check.
int Fail(const std::string& reason) {
    std::fprintf(stderr, "cupidora: %s\n", reason.c_str());
    return kExitBadCommandLine;
}

std::vector<std::string> SceneNames(const Platform::AppDefinition& app) {
    std::vector<std::string> names;
    for (const auto& scene : app.scenes) names.push_back(scene.name);
    return names;
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string text;
    // The separator goes before a name once the text has content, so the names a and b give "a, b"
    // with nothing trailing.
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

}  // namespace

// The checks that end with the bad command line code come before the engine is made. A failed Boot
// gives 1, and after that HostLoop::Run supplies the exit code.
int main(int argc, char** argv) {
    std::string error;
    const std::optional<std::vector<std::string>> arguments = Platform::HostLoop::Begin(argc, argv, error);
    if (!arguments) return Fail(error);
    const std::vector<std::string>& args = *arguments;
    Platform::AppDefinition app = Cupidora::Content::MakeApp();
    // Help is looked for before parsing, so it works even beside arguments that Parse would
    // reject.
    for (const auto& a : args) {
        if (a == "--help" || a == "-h") {
            std::fputs(Platform::CommandLine::Help(SceneNames(app)).c_str(), stdout);
            return 0;
        }
    }
    std::optional<Platform::EngineOptions> options = Platform::CommandLine::Parse(args, error);
    if (!options) return Fail(error);

    // A scene given in the options wins over the app's own first scene.
    const std::string first = options->scene.empty() ? app.firstScene : options->scene;
    // Needs the scenes still in app, both for the lookup and for the names in the message, so it
    // has to stay ahead of the move into the engine.
    if (app.FindScene(first) == nullptr) {
        return Fail("--scene: there is no scene named '" + first +
                    "' (the scenes: " + JoinNames(SceneNames(app)) + ")");
    }
    if (!Platform::CommandLine::CheckPaths(*options, error)) return Fail(error);
    Platform::HostLoop::DescribeDevice(*options);

    Platform::ScriptedInput script;
    // Without an input file the script stays default constructed and is still passed to the
    // backend.
    if (!options->inputFile.empty()) {
        auto loaded = Platform::ScriptedInput::Load(options->inputFile, error);
        if (!loaded) return Fail(error);
        script = std::move(*loaded);
    }

    std::unique_ptr<Platform::Backend> backend;
    if (options->headless) {
        // Only the headless backend takes a time step; it is read here, before options is moved
        // away.
        const double dt = options->dt.value_or(Platform::CommandLine::kDefaultFixedStep);
        backend = std::make_unique<Platform::HeadlessBackend>(dt, std::move(script));
    } else {
        backend = std::make_unique<Platform::SdlBackend>(std::move(script));
    }
    Platform::QuitSignal::Install();
    // Moves app, options and backend into the engine, so none of the three may be read after this
    // line.
    auto engine = std::make_unique<Platform::Engine>(std::move(app), std::move(*options), std::move(backend));
    if (!engine->Boot()) return 1;
    return Platform::HostLoop::Run(std::move(engine));
}
