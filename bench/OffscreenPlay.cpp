/*
 * Turns a benchmark's choice of bot and extra options into a command line, parses it and boots an
 * engine on an SDL backend, marking the benchmark skipped if either step fails.
 */
#include "OffscreenPlay.h"

#include "content/CupidoraApp.h"
#include "platform/core/CommandLine.h"
#include "platform/core/Log.h"
#include "platform/sdl/SdlBackend.h"

#include <cstdlib>

namespace BenchSupport {

std::unique_ptr<Platform::Engine> BootOffscreenPlay(benchmark::State& state, const std::string& autoplay,
                                                    const std::vector<std::string>& extra) {
    // SDL reads both variables when its video and audio start, so they are set before the boot;
    // the 1 replaces any value already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Platform::Log::SetStderrLevel(Platform::LogLevel::Error);
    // A million plays keeps the bot from ending the run before the caller's own frame limit, such
    // as 3,000 frames.
    std::vector<std::string> args{"--offscreen", "--scene", "Game", "--autoplay", autoplay,
                                  "--plays",     "1000000", "--seed", "7"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::string error;
    auto options = Platform::CommandLine::Parse(args, error);
    if (!options) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    auto engine = std::make_unique<Platform::Engine>(Cupidora::Content::MakeApp(), std::move(*options),
                                                     std::make_unique<Platform::SdlBackend>());
    if (!engine->Boot()) {
        state.SkipWithError("the off-screen backend did not boot");
        return nullptr;
    }
    return engine;
}

}  // namespace BenchSupport
