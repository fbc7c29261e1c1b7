#pragma once

#include <cstdint>
#include <functional>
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

    // Answers once what was written into the data folder will outlive the process: `done` gets true,
    // or false with the reason. On a disk that is so once WriteAtomically has returned, and `done`
    // runs before Persist returns. Where the folder is a copy in memory of the real store (a
    // browser's IndexedDB), the copy is sent there and `done` runs when the store has it.
    using PersistDone = std::function<void(bool persisted, const std::string& error)>;
    static void Persist(PersistDone done);

    // For tests of callers that must wait for Persist: while held, each `done` waits until
    // AnswerHeldPersists gives every waiting one the same answer. Not holding answers at once.
    static void HoldPersists(bool hold);
    static void AnswerHeldPersists(bool persisted, const std::string& error = {});

    // Where a write can be made to fail, for tests of what a full disk (ENOSPC part-way through the
    // bytes) or a read-only folder (EROFS at creation) does to the callers. A failure set here
    // hits every later WriteAtomically until it is cleared; an engine's teardown clears it too.
    enum class WriteStep : int32_t { Create, Write };
    static void FailWrites(WriteStep step, int error);
    static void ClearWriteFailure();

private:
    // Persist's work where nothing is held: at once on a disk, through IndexedDB in a browser
    // (src/platform/web/WebStorage.cpp).
    static void PersistDataFolder(PersistDone done);
};

}  // namespace Platform
