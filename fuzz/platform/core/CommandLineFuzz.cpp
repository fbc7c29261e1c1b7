// The command line: the input is the argument list, each argument ended by a NUL byte (a real
// argument can hold anything but NUL). What the parser accepts must be options a run can start with.
#include "platform/core/CommandLine.h"
#include "support/FuzzCheck.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args;
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    if (!current.empty()) args.push_back(current);

    std::string error;
    const std::optional<Platform::EngineOptions> options = Platform::CommandLine::Parse(args, error);
    if (!options) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    const Platform::EngineOptions& o = *options;
    FUZZ_CHECK(!(o.headless && o.offscreen));
    FUZZ_CHECK(!o.frames || *o.frames >= 1);
    FUZZ_CHECK(!o.seconds || (std::isfinite(*o.seconds) && *o.seconds > 0.0));
    FUZZ_CHECK(!o.dt || (std::isfinite(*o.dt) && *o.dt > 0.0f && *o.dt <= 1.0f));
    FUZZ_CHECK(o.screenWidth >= 1 && o.screenWidth <= 16384);
    FUZZ_CHECK(o.screenHeight >= 1 && o.screenHeight <= 16384);
    if (o.safeArea) {
        FUZZ_CHECK(std::isfinite(o.safeArea->x) && std::isfinite(o.safeArea->y));
        FUZZ_CHECK(std::isfinite(o.safeArea->width) && o.safeArea->width > 0.0f);
        FUZZ_CHECK(std::isfinite(o.safeArea->height) && o.safeArea->height > 0.0f);
    }
    FUZZ_CHECK(!o.screenshotFrame || (*o.screenshotFrame >= 1 && !o.screenshotFile.empty()));
    FUZZ_CHECK(o.screenshotFile.empty() || !o.headless);
    return 0;
}
