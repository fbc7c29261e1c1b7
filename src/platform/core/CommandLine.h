#pragma once

#include "platform/core/EngineOptions.h"

#include <optional>
#include <string>
#include <vector>

namespace Platform {

// The game's command line. Tests outside this repository rely on its options and formats.
class CommandLine {
public:
    CommandLine() = delete;

    // The options, or nullopt with a one-line reason in `error`.
    [[nodiscard]] static std::optional<EngineOptions> Parse(const std::vector<std::string>& args,
                                                            std::string& error);
    [[nodiscard]] static std::string Usage();
};

}  // namespace Platform
