#include "platform/core/Paths.h"

#include "platform/core/Log.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace Platform {

std::string Paths::DefaultDataDir() {
    namespace fs = std::filesystem;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return (fs::path(xdg) / "cupidora").string();
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return (fs::path(home) / ".local" / "share" / "cupidora").string();
    }
    std::error_code ec;
    return (fs::temp_directory_path(ec) / "cupidora").string();
}

bool Paths::EnsureDir(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) {
        Log::Error("Cannot make the folder '" + path + "': " + ec.message());
        return false;
    }
    return true;
}

}  // namespace Platform
