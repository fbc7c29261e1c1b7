#include "platform/core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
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

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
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
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        error = Reason("cannot open", path);
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        error = Reason("cannot read the size of", path);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        error = path + " is not a regular file";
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

bool Files::WriteAtomically(const std::string& path, std::span<const uint8_t> bytes, std::string& error) {
    // One fixed name: a temporary file left by a crash is simply overwritten by the next write.
    const std::string temp = path + ".tmp";
    {
        Fd fd(Injected(WriteStep::Create)
                  ? InjectedFailure()
                  : ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        if (fd.get() < 0) {
            error = Reason("cannot create", temp);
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
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = Reason("cannot rename over", path);
        ::unlink(temp.c_str());
        return false;
    }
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
