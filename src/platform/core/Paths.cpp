/*
 * Picks the default data folder and tests whether paths can be used before work depends on them.
 * The checks try the real operation, opening or creating, because that meets the same permissions
 * and limits as later use. Files made as probes are deleted again, while folders made on the way
 * stay. An answer describes the moment of the check only, so later opens still need their own
 * error handling.
 */
#include "platform/core/Paths.h"

#include "platform/core/Log.h"

#include <dirent.h>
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
    // An empty variable counts as unset. With only HOME=/home/user the result is
    // /home/user/.local/share/cupidora.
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
    // The error code is tested, not the return value, which is also false when the folder was
    // already there.
    if (ec) {
        Log::Error("Cannot make the folder '" + path + "': " + ec.message());
        return false;
    }
    return true;
}

namespace {

bool IsFolder(const std::string& path) {
    // stat follows links, so a link to a folder counts as one; a path that cannot be looked at
    // does not.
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
    // Noted before the open, since append mode creates a missing file; afterwards only a file that
    // was missing here is removed.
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
    // mkstemp writes the name it chose over the X's in `probe`, which is why the unlink below
    // finds the right file.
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
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        reason = "it is a folder";
        return false;
    }
    // A device or a pipe is not a file to read to its end: /dev/zero never ends, and opening a
    // pipe with no writer waits for one.
    if (!S_ISREG(st.st_mode)) {
        reason = "it is not a regular file";
        return false;
    }
    // stat succeeds without read permission on the file itself, so only opening it shows whether
    // it can be read.
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) {
        reason = std::strerror(errno);
        return false;
    }
    std::fclose(file);
    return true;
}

bool Paths::CanReadDir(const std::string& path, std::string& reason) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        reason = "it is not a folder";
        return false;
    }
    // Listing needs read permission on the folder, which the stat above does not test.
    DIR* dir = ::opendir(path.c_str());
    if (dir == nullptr) {
        reason = std::strerror(errno);
        return false;
    }
    ::closedir(dir);
    return true;
}

bool Paths::SameFile(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    const bool aExists = ::stat(a.c_str(), &sa) == 0;
    const bool bExists = ::stat(b.c_str(), &sb) == 0;
    if (aExists != bExists) return false;
    // Device and inode together identify a file, so hard links and symbolic links to it match.
    // Character devices never do: /dev/null given twice is not a clash.
    if (aExists) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino && !S_ISCHR(sa.st_mode);
    // Not made yet: the same place once the folders on the way are resolved.
    std::error_code ea;
    std::error_code eb;
    // weakly_canonical resolves the part that exists and tidies the rest as text, so `out/./a` and
    // `out/a` compare equal before either is made.
    const std::filesystem::path pa = std::filesystem::weakly_canonical(std::filesystem::absolute(a, ea), ea);
    const std::filesystem::path pb = std::filesystem::weakly_canonical(std::filesystem::absolute(b, eb), eb);
    return !ea && !eb && pa == pb;
}

}  // namespace Platform
