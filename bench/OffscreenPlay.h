#pragma once

#include "platform/core/Engine.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace BenchSupport {

// The game booted in-process on the off-screen backend with Game first, seed 7 and the bot
// `autoplay` playing rounds for ever, plus `extra` options (a --screen); nullptr, with the state
// told why, when it does not boot.
std::unique_ptr<Platform::Engine> BootOffscreenPlay(benchmark::State& state, const std::string& autoplay,
                                                    const std::vector<std::string>& extra = {});

}  // namespace BenchSupport
