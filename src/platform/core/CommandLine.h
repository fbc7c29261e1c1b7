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
    // One line per option with what it does and its default, then the scenes; ends in a newline.
    [[nodiscard]] static std::string Help(const std::vector<std::string>& scenes);
    // The files and folders the options name, checked before the first frame: no file has two
    // of the roles input script, record, trace and screenshot; the trace file, the record and the
    // screenshot can be written, the data folder can be made and written, the resources folder
    // can be read, the input script is a regular file. False with a one-line reason naming the
    // path.
    [[nodiscard]] static bool CheckPaths(const EngineOptions& options, std::string& error);

    // The fixed frame time headless and off-screen without --dt.
    static constexpr float kDefaultFixedStep = 1.0f / 60.0f;
};

}  // namespace Platform
