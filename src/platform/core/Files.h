#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Platform {

// Whole-file reads and crash-safe whole-file writes in the persistent data folder.
class Files {
public:
    Files() = delete;

    // The file's bytes; nullopt with `error` set when it cannot be read, is not a regular file (a
    // link, a FIFO, a folder: looked at before it is opened, and opened without blocking) or is
    // larger than `maxBytes` (then nothing of it is read).
    [[nodiscard]] static std::optional<std::vector<uint8_t>> ReadAll(const std::string& path, size_t maxBytes,
                                                                     std::string& error);
    // Replaces the file so that a crash or a full disk at any moment leaves either the old file or
    // the new one whole: the bytes go to a temporary file in the same folder under a fresh name
    // that mkostemp makes (created exclusively, mode 0600, so nothing planted in the folder can
    // redirect the write), which is flushed to the disk and then renamed over the old one, and the
    // folder itself is synced. Temporary files of earlier writes cut short are removed afterwards.
    // With `keepOldAs`, whatever is at `path` is first renamed to that name (replacing what was
    // there) once the new bytes are on the disk. False with `error` set when any step fails; the
    // old file is then untouched, or already kept under `keepOldAs`.
    [[nodiscard]] static bool WriteAtomically(const std::string& path, std::span<const uint8_t> bytes,
                                              std::string& error, const std::string& keepOldAs = {});
    [[nodiscard]] static bool Exists(const std::string& path);
    // True when the file is gone afterwards (or was never there); false with `error` otherwise.
    [[nodiscard]] static bool Remove(const std::string& path, std::string& error);

    // Where a write can be made to fail, for tests of what a full disk (ENOSPC part-way through the
    // bytes) or a read-only folder (EROFS at creation) does to the callers. A failure set here
    // hits every later WriteAtomically until it is cleared; an engine's teardown clears it too.
    enum class WriteStep : int32_t { Create, Write };
    static void FailWrites(WriteStep step, int error);
    static void ClearWriteFailure();
};

}  // namespace Platform
