#pragma once

#include <string>

namespace Platform {

class Paths {
public:
    Paths() = delete;
    // The per-user folder for saved data: $XDG_DATA_HOME/cupidora, else ~/.local/share/cupidora,
    // else a folder under the system's temporary directory.
    [[nodiscard]] static std::string DefaultDataDir();
    // Makes the folder and its parents; false (with an error logged) when it cannot.
    static bool EnsureDir(const std::string& path);
};

}  // namespace Platform
