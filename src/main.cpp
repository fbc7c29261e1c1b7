// Parses the command line, picks a backend and runs the game.

#include "content/CupidoraApp.h"
#include "platform/core/CommandLine.h"
#include "platform/core/Engine.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/ScriptedInput.h"
#include "platform/sdl/SdlBackend.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kExitBadCommandLine = 2;

int Fail(const std::string& reason) {
    std::fprintf(stderr, "cupidora: %s\n", reason.c_str());
    return kExitBadCommandLine;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (const auto& a : args) {
        if (a == "--help" || a == "-h") {
            std::printf("%s\n", Platform::CommandLine::Usage().c_str());
            return 0;
        }
    }
    std::string error;
    std::optional<Platform::EngineOptions> options = Platform::CommandLine::Parse(args, error);
    if (!options) return Fail(error);

    Platform::AppDefinition app = Cupidora::Content::MakeApp();
    const std::string first = options->scene.empty() ? app.firstScene : options->scene;
    if (app.FindScene(first) == nullptr) return Fail("--scene: there is no scene named '" + first + "'");

    if (!options->recordFile.empty() && !Platform::InputRecorder::CanWrite(options->recordFile, error))
        return Fail("--record: cannot write '" + options->recordFile + "': " + error);

    Platform::ScriptedInput script;
    if (!options->inputFile.empty()) {
        auto loaded = Platform::ScriptedInput::Load(options->inputFile, error);
        if (!loaded) return Fail(error);
        script = std::move(*loaded);
    }

    std::unique_ptr<Platform::Backend> backend;
    if (options->headless) {
        const double dt = options->dt.value_or(1.0f / 60.0f);
        backend = std::make_unique<Platform::HeadlessBackend>(dt, std::move(script));
    } else {
        backend = std::make_unique<Platform::SdlBackend>(std::move(script));
    }
    Platform::Engine engine(std::move(app), std::move(*options), std::move(backend));
    if (!engine.Boot()) return 1;
    return engine.Run();
}
