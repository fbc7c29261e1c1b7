#include "platform/core/Paths.h"

#include "platform/core/Log.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

namespace {

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool Paths::CanWriteFile(const std::string& path, std::string& reason) {
    if (IsFolder(path)) {
        reason = "it is a folder";
        return false;
    }
    struct stat st {};
    const bool existed = ::stat(path.c_str(), &st) == 0;
    // Appending neither truncates an existing file nor follows through to a write.
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (file == nullptr) {
        reason = std::strerror(errno);
        return false;
    }
    std::fclose(file);
    if (!existed) std::remove(path.c_str());
    return true;
}

bool Paths::CanWriteDir(const std::string& path, std::string& reason) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) {
        reason = ec.message();
        return false;
    }
    if (!IsFolder(path)) {
        reason = "it is not a folder";
        return false;
    }
    std::string probe = (std::filesystem::path(path) / ".cupidora-write-XXXXXX").string();
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

bool Paths::CanReadFile(const std::string& path, std::string& reason) {
    if (IsFolder(path)) {
        reason = "it is a folder";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) {
        reason = std::strerror(errno);
        return false;
    }
    std::fclose(file);
    return true;
}

}  // namespace Platform
