#pragma once

#include "platform/core/AsyncOperation.h"

#include <optional>
#include <string>

namespace Platform {

// A text resource being loaded in the background (Resources::LoadTextAsync). It completes at the
// start of a later frame; a routine can `co_await` it, others poll isDone().
class ResourceRequest final : public AsyncOperation {
public:
    explicit ResourceRequest(std::string path) : m_path(std::move(path)) {}

    [[nodiscard]] const std::string& path() const { return m_path; }
    // The text once done; nullopt while loading and when the resource is missing or refused.
    [[nodiscard]] const std::optional<std::string>& text() const { return m_text; }

    // For the loader.
    void CompleteWith(std::optional<std::string> text) {
        m_text = std::move(text);
        Complete();
    }

private:
    std::string m_path;
    std::optional<std::string> m_text;
};

}  // namespace Platform
