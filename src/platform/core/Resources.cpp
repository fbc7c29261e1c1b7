/*
 * Loads text files from the application's resources folder, either at once or through requests
 * finished on a later frame. A path is checked, tried with one extension after another, and read
 * whole. Asynchronous requests wait in one process-wide list; CompletePending reads their files
 * through the same synchronous load, so the reading takes place on the thread that calls it.
 */
#include "platform/core/Resources.h"

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace Platform {
namespace {

// Anything larger is not one of our text resources; refusing it keeps a stray file from
// exhausting memory.
constexpr std::uintmax_t kMaxTextBytes = 64u * 1024u * 1024u;

struct PendingRequest {
    std::shared_ptr<ResourceRequest> request;
    int32_t frame = 0;  // the frame it was made in; it completes on a later one
};

std::vector<PendingRequest>& Pending() {
    static std::vector<PendingRequest> pending;
    return pending;
}

// Why a path is refused, or nullptr when it may be looked up.
const char* Refusal(std::string_view path) {
    if (path.empty()) return "it is empty";
    if (path.find('\0') != std::string_view::npos) return "it holds a NUL character";
    if (path.find('\\') != std::string_view::npos) return "it holds a backslash";
    // front() needs a non-empty path, so the empty check must stay ahead of this one.
    if (path.front() == '/') return "it is absolute";
    // Matches anywhere in the path, so a plain name such as a..b is refused too.
    if (path.find("..") != std::string_view::npos) return "it holds \"..\"";
    return nullptr;
}

// Printable in a log line whatever the caller passed.
std::string Quoted(std::string_view path) {
    std::string out = "'";
    for (char c : path) out += (c == '\0' || c == '\n' || c == '\r') ? '?' : c;
    return out + "'";
}

std::optional<std::string> ReadFile(const std::filesystem::path& file, std::uintmax_t size) {
    // Checked before the file is opened, so an oversized one is not read at all; exactly
    // 67,108,864 bytes still passes.
    if (size > kMaxTextBytes) {
        Log::Error("Text resource '" + file.string() + "' is larger than " + std::to_string(kMaxTextBytes) +
                   " bytes");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("Text resource '" + file.string() + "' cannot be opened");
        return std::nullopt;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        Log::Error("Text resource '" + file.string() + "' could not be read");
        return std::nullopt;
    }
    return text;
}

}  // namespace

std::optional<std::string> Resources::LoadText(std::string_view path) {
    if (const char* why = Refusal(path)) {
        Log::Error("Resources.LoadText: refused the path " + Quoted(path) + ": " + why);
        return std::nullopt;
    }
    namespace fs = std::filesystem;
    const std::string& root = Application::resourcesPath();
    const fs::path base = fs::path(root) / fs::path(path);
    for (const char* extension : {".txt", ".csv", ""}) {
        fs::path candidate = base;
        // Appends to the name rather than replacing an extension: Text/a.b is tried first as
        // Text/a.b.txt.
        candidate += extension;
        std::error_code ec;
        // A folder, a missing file or a failed lookup moves on to the next extension.
        if (!fs::is_regular_file(candidate, ec)) continue;
        const std::uintmax_t size = fs::file_size(candidate, ec);
        if (ec) {
            Log::Error("Text resource '" + candidate.string() + "': " + ec.message());
            return std::nullopt;
        }
        // The first regular file found decides the result: if reading it fails, the remaining
        // extensions are not tried.
        return ReadFile(candidate, size);
    }
    Log::Error("Text resource " + Quoted(path) + " was not found under '" + root + "'");
    return std::nullopt;
}

std::shared_ptr<ResourceRequest> Resources::LoadTextAsync(std::string_view path) {
    auto request = std::make_shared<ResourceRequest>(std::string(path));
    Pending().push_back({request, Time::frameCount()});
    return request;
}

void Resources::CompletePending() {
    std::vector<PendingRequest>& pending = Pending();
    if (pending.empty()) return;
    const int32_t frame = Time::frameCount();
    // Split first, then complete: a request made while completing waits for a later frame.
    std::vector<PendingRequest> due;
    std::vector<PendingRequest> later;
    // A request made in frame 10 stays in the later list while the count is 10 and falls due at
    // 11.
    for (PendingRequest& p : pending) (p.frame < frame ? due : later).push_back(std::move(p));
    pending.swap(later);
    // A failed load still completes the request, with nullopt, so a routine awaiting it is not
    // left waiting.
    for (PendingRequest& p : due) p.request->CompleteWith(LoadText(p.request->path()));
}

void Resources::Reset() { Pending().clear(); }

}  // namespace Platform
