#include "platform/core/Json.h"

#include "platform/core/Log.h"

#include <algorithm>

namespace Platform {
namespace {

// Thrown by the parse callback to stop at the first level too deep; never leaves Parse.
struct TooDeep {};

}  // namespace

std::optional<nlohmann::json> Json::Parse(std::string_view text, std::string_view what) {
    // The parser keeps its own stack, but writing a value out, comparing and copying it recurse once
    // per level: a short text of brackets alone would otherwise be read and then exhaust the stack.
    auto limitDepth = [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        const bool opens = event == nlohmann::json::parse_event_t::object_start ||
                           event == nlohmann::json::parse_event_t::array_start;
        if (opens && depth >= kMaxDepth) throw TooDeep{};
        return true;
    };
    try {
        return nlohmann::json::parse(text.begin(), text.end(), limitDepth);
    } catch (const TooDeep&) {
        Log::Error(std::string(what) + " is not read: its JSON nests arrays and objects more than " +
                   std::to_string(kMaxDepth) + " levels deep");
        return std::nullopt;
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
