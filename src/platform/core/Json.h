#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// JSON of plain records. The one engine header that includes nlohmann-json; nothing else should,
// to keep its weight out of the other translation units.
class Json {
public:
    Json() = delete;

    // Arrays and objects nested deeper than this are refused: plain records are shallow.
    static constexpr int kMaxDepth = 512;

    // nullopt and a one-line error naming `what` ("save settings", "input line 3") when the text
    // is not JSON or nests deeper than kMaxDepth. Never throws.
    [[nodiscard]] static std::optional<nlohmann::json> Parse(std::string_view text, std::string_view what);
    // Compact, one line. Strings that are not valid UTF-8 have the bad bytes replaced by U+FFFD
    // instead of failing. Never throws.
    [[nodiscard]] static std::string Dump(const nlohmann::json& value);
};

}  // namespace Platform
