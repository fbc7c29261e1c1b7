/*
 * Turns a page address's query into command-line arguments, or into a reason why it cannot.
 * ToArguments cuts the query at each '&', splits a piece at its first '=', decodes both halves and
 * checks the key against the known and the already seen ones. An accepted key becomes two
 * arguments, except the page-only one, whose value goes to the caller's PageOptions. The first bad
 * piece ends the work and no arguments are returned.
 */
#include "platform/core/AddressOptions.h"

#include <algorithm>
#include <iterator>

namespace Platform {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decoding as a browser's URLSearchParams reads a query, but strict: a '%' not followed by
// two hex digits is an error rather than text.
bool Decode(std::string_view text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Both digits must lie inside the text: for "%4" i + 2 equals the size and is refused,
            // while "%41" just fits.
            if (i + 2 >= text.size()) return false;
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high < 0 || low < 0) return false;
            // For "%2F" this is 2 * 16 + 15 = 47, the character '/'.
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += c;
        }
    }
    return true;
}

std::string KeyList() {
    std::string text;
    for (const char* key : AddressOptions::kKeys) text += (text.empty() ? "" : ", ") + std::string(key);
    for (const char* key : AddressOptions::kPageKeys) text += ", " + std::string(key);
    return text;
}

bool Known(const std::string& key) {
    return std::find(std::begin(AddressOptions::kKeys), std::end(AddressOptions::kKeys), key) !=
               std::end(AddressOptions::kKeys) ||
           std::find(std::begin(AddressOptions::kPageKeys), std::end(AddressOptions::kPageKeys), key) !=
               std::end(AddressOptions::kPageKeys);
}

// Only `text` is lowered, and only its ASCII letters, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool AddressOptions::IsCollectorAddress(std::string_view address) {
    for (const std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
        if (StartsWithNoCase(address, scheme) && address.size() > scheme.size()) return true;
    }
    return false;
}

std::optional<std::vector<std::string>> AddressOptions::ToArguments(std::string_view query, std::string& error,
                                                                     PageOptions* page) {
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    std::vector<std::string> args;
    std::vector<std::string> seen;
    while (!query.empty()) {
        // Without another '&', find gives npos and the minimum makes the piece the whole rest. For
        // "a=1&b=2" end is 3 and "b=2" remains; then end is 3 again, the second minimum stops at
        // the size, and the loop ends on an empty query.
        const size_t end = std::min(query.find('&'), query.size());
        const std::string_view piece = query.substr(0, end);
        query.remove_prefix(std::min(end + 1, query.size()));
        if (piece.empty()) continue;
        const size_t equals = piece.find('=');
        std::string key;
        std::string value;
        // Splitting comes before decoding, so an encoded "%26" or "%3D" stays part of the value,
        // as does any '=' after the first. With no '=' the npos length takes the whole piece as
        // the key.
        if (!Decode(piece.substr(0, equals), key) ||
            (equals != std::string_view::npos && !Decode(piece.substr(equals + 1), value))) {
            error = "the address option '" + std::string(piece) + "' is not valid percent-encoding";
            return std::nullopt;
        }
        if (!Known(key)) {
            error = "the address has an unknown option '" + key + "' (the options: " + KeyList() + ")";
            return std::nullopt;
        }
        // Keys are compared after decoding, so two spellings of the same key count as a repeat.
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) {
            error = "the address gives the option '" + key + "' twice";
            return std::nullopt;
        }
        seen.push_back(key);
        if (equals == std::string_view::npos || value.empty()) {
            error = "the address option '" + key + "' needs a value (" + key + "=...)";
            return std::nullopt;
        }
        if (key == "analytics") {
            if (!IsCollectorAddress(value)) {
                error = "analytics=" + value + ": a collector's address starts with http:// or https://";
                return std::nullopt;
            }
            // This is written at once, even if a later piece is refused, so `page` should be read
            // only when arguments were returned.
            if (page != nullptr) page->analytics = value;
            continue;
        }
        if (key == "trace") {
            if (value != "console") {
                error = "trace=" + value + ": a page can only trace to the console (trace=console)";
                return std::nullopt;
            }
            value = kConsoleFile;
        }
        args.push_back("--" + key);
        // The value is an argument of its own, so spaces or a leading dash in it need no quoting
        // here.
        args.push_back(value);
    }
    return args;
}

}  // namespace Platform
