#pragma once

#include "platform/core/EngineOptions.h"
#include "platform/input/ScriptedInput.h"

#include <optional>
#include <string>
#include <vector>

namespace Platform {

// What an in-process harness (a test's engine) boots with: options parsed as on the command
// line, the input script they name, a seed of 0 unless one was given, and a fresh data folder of
// its own unless one was given, so no run sees another's files.
struct HarnessOptions {
    // Nothing when the options or the input script are bad; `error` says why.
    std::optional<EngineOptions> options;
    ScriptedInput script;
    // The data folder made for this run, to be removed with it; empty when none was made.
    std::string tempDataDir;
    std::string error;

    [[nodiscard]] static HarnessOptions Prepare(const std::vector<std::string>& args,
                                                const std::string& folderPrefix);
    // Removes the data folder made for the run, if any.
    static void RemoveTempDataDir(const std::string& folder);
};

}  // namespace Platform
