#include "platform/core/Json.h"

#include "platform/core/Log.h"

#include <algorithm>

namespace Platform {

std::optional<nlohmann::json> Json::Parse(std::string_view text, std::string_view what) {
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        // The library's message quotes the last token read; keep the log entry on one line.
        std::string reason = e.what();
        std::replace_if(
            reason.begin(), reason.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
        Log::Error(std::string(what) + " is not valid JSON: " + reason);
        return std::nullopt;
    }
}

std::string Json::Dump(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace Platform
