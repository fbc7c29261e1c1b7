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

    // Whether a file can be written at `path` (made and removed again when it did not exist; an
    // existing file is left as it is). False with the reason (the system's words) in `reason`.
    [[nodiscard]] static bool CanWriteFile(const std::string& path, std::string& reason);
    // Whether the folder exists or can be made, and a file can be written in it.
    [[nodiscard]] static bool CanWriteDir(const std::string& path, std::string& reason);
    // Whether `path` is a regular file that can be read (not a folder, a device or a pipe).
    [[nodiscard]] static bool CanReadFile(const std::string& path, std::string& reason);
    // Whether `path` is a folder whose entries can be listed.
    [[nodiscard]] static bool CanReadDir(const std::string& path, std::string& reason);
    // Whether two paths name one file: the same inode when both exist (hard links, symbolic links
    // and other spellings alike), the same place when neither does yet. A character device (the
    // null device, a terminal) is never one file with anything: writes there clobber nothing.
    [[nodiscard]] static bool SameFile(const std::string& a, const std::string& b);
};

}  // namespace Platform
