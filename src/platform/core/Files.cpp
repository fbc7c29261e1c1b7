#include "platform/core/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

namespace Platform {
namespace {

bool s_holdingPersists = false;
std::vector<Files::PersistDone> s_heldPersists;

std::string Reason(const char* step, const std::string& path) {
    return std::string(step) + " " + path + ": " + std::strerror(errno);
}

// Closes on every path out, keeping the errno of the failure that mattered.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (m_fd >= 0) {
            const int saved = errno;
            ::close(m_fd);
            errno = saved;
        }
    }
    [[nodiscard]] int get() const { return m_fd; }
    // Closes now; false when the close reports an error (a delayed write failure).
    bool Close() {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// What a file that is not a regular one is, for the error line.
std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "of an unknown kind";
}

// Between the file's name and the six characters mkostemp fills in.
constexpr const char* kTempInfix = ".tmp.";

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The temporary files of writes to `path` that a crash cut short. This process is the folder's one
// writer and its own write has just ended, so every one of them is stale. unlink never follows a
// link, and a folder of that name is left alone.
void RemoveStaleTemporaries(const std::string& path) {
    const std::string folder = FolderOf(path);
    const std::string prefix = NameOf(path) + kTempInfix;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name.size() == prefix.size() + 6 && name.starts_with(prefix)) stale.emplace_back(name);
    }
    ::closedir(dir);
    for (const std::string& name : stale) ::unlink((folder + "/" + name).c_str());
}

struct WriteFailure {
    Files::WriteStep step;
    int error;
};
std::optional<WriteFailure> s_writeFailure;

bool Injected(Files::WriteStep step) { return s_writeFailure && s_writeFailure->step == step; }

// Fails the way the system call would: -1 with errno set.
int InjectedFailure() {
    errno = s_writeFailure->error;
    return -1;
}

}  // namespace

void Files::FailWrites(WriteStep step, int error) { s_writeFailure = WriteFailure{step, error}; }

void Files::ClearWriteFailure() { s_writeFailure.reset(); }

void Files::Persist(PersistDone done) {
    if (s_holdingPersists) {
        s_heldPersists.push_back(std::move(done));
        return;
    }
    PersistDataFolder(std::move(done));
}

void Files::HoldPersists(bool hold) {
    s_holdingPersists = hold;
    // Let go, the waiting answers are dropped, as a process that ends drops them.
    if (!hold) s_heldPersists.clear();
}

void Files::AnswerHeldPersists(bool persisted, const std::string& error) {
    // An answer may persist again; that one waits for the next answer.
    std::vector<PersistDone> waiting = std::exchange(s_heldPersists, {});
    for (PersistDone& done : waiting) done(persisted, error);
}

#ifndef __EMSCRIPTEN__
// The atomic write has synced the file and its folder already.
void Files::PersistDataFolder(PersistDone done) { done(true, {}); }
#endif

std::optional<std::vector<uint8_t>> Files::ReadAll(const std::string& path, size_t maxBytes,
                                                   std::string& error) {
    // Looked at before it is opened: opening a FIFO would wait for a writer for ever, and a link
    // would lead out of the folder.
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        error = Reason("cannot look at", path);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        error = path + " is " + KindOf(info.st_mode) + ", not a regular file";
        return std::nullopt;
    }
    // Without blocking and without following a link, in case the name was swapped since.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0) {
        error = Reason("cannot open", path);
        return std::nullopt;
    }
    if (::fstat(fd.get(), &info) != 0) {
        error = Reason("cannot read the size of", path);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        error = path + " is " + KindOf(info.st_mode) + ", not a regular file";
        return std::nullopt;
    }
    if (info.st_size < 0 || static_cast<uint64_t>(info.st_size) > maxBytes) {
        error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = Reason("cannot read", path);
            return std::nullopt;
        }
        if (n == 0) break;  // the file shrank while being read
        done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    return bytes;
}

bool Files::WriteAtomically(const std::string& path, std::span<const uint8_t> bytes, std::string& error,
                            const std::string& keepOldAs) {
    // A name no one can have planted: mkostemp makes it, creates the file with O_EXCL (so a link
    // or anything else already there is never opened) and mode 0600.
    std::string temp = path + kTempInfix + "XXXXXX";
    {
        Fd fd(Injected(WriteStep::Create) ? InjectedFailure()
                                          : ::mkostemp(temp.data(), O_CLOEXEC | O_NOFOLLOW));
        if (fd.get() < 0) {
            error = Reason("cannot create", path + kTempInfix + "XXXXXX");
            return false;
        }
        size_t done = 0;
        while (done < bytes.size()) {
            // An injected full disk takes the first few bytes, then refuses the rest.
            const bool injected = Injected(WriteStep::Write);
            const ssize_t n =
                injected && done > 0
                    ? InjectedFailure()
                    : ::write(fd.get(), bytes.data() + done,
                              injected ? std::min<size_t>(bytes.size() - done, 8) : bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                error = Reason("cannot write", temp);
                ::unlink(temp.c_str());
                return false;
            }
            done += static_cast<size_t>(n);
        }
        if (::fsync(fd.get()) != 0) {
            error = Reason("cannot flush", temp);
            ::unlink(temp.c_str());
            return false;
        }
        if (!fd.Close()) {
            error = Reason("cannot close", temp);
            ::unlink(temp.c_str());
            return false;
        }
    }
    // The new bytes are whole on the disk before the old file is moved aside.
    if (!keepOldAs.empty() && ::rename(path.c_str(), keepOldAs.c_str()) != 0 && errno != ENOENT) {
        const int reason = errno;
        error = "cannot keep " + path + " as " + keepOldAs + ": " + std::strerror(reason);
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = Reason("cannot rename over", path);
        ::unlink(temp.c_str());
        return false;
    }
    RemoveStaleTemporaries(path);
    // The rename lives in the folder's own data; without this sync a crash could still bring
    // back the old name.
    const std::string folder = FolderOf(path);
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0 || ::fsync(dir.get()) != 0) {
        error = Reason("cannot sync the folder", folder);
        return false;
    }
    return true;
}

bool Files::Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

bool Files::Remove(const std::string& path, std::string& error) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    error = Reason("cannot delete", path);
    return false;
}

}  // namespace Platform
