#pragma once

#include "platform/core/ResourceRequest.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// Packaged text resources by path, without an extension ("Text/TextLNK07_English"), under the
// application's resources folder (Application::resourcesPath()). A path is tried with ".txt",
// then ".csv", then as it stands. Paths that could leave the folder (absolute, with "..", a
// backslash or a NUL) are refused.
class Resources {
public:
    Resources() = delete;

    // The whole file; nullopt with an error when it is missing, unreadable or refused.
    [[nodiscard]] static std::optional<std::string> LoadText(std::string_view path);
    // A request that completes at the start of the next frame (after input, before Start) with
    // the text, or without it and an error. Never nullptr.
    [[nodiscard]] static std::shared_ptr<ResourceRequest> LoadTextAsync(std::string_view path);

    // For the engine: completes the requests made before the current frame.
    static void CompletePending();
    // For the engine at boot: forgets requests left from an earlier run (they never complete).
    static void Reset();
};

}  // namespace Platform
