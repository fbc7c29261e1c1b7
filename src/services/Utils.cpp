#include "services/Utils.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>
#include <vector>

namespace Quillkit {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Rebuilds a float text in the one form std::from_chars reads: an optional '-', digits, an optional
// '.', digits, an optional exponent; group separators dropped. Empty when the text is malformed.
// A ',' is a group separator only after a digit of the whole part.
std::string CanonicalFloatText(std::string_view s) {
    std::string out;
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-') out.push_back('-');
        ++i;
    }
    bool anyDigit = false;
    for (; i < s.size() && (IsDigit(s[i]) || (s[i] == ',' && anyDigit)); ++i) {
        if (s[i] == ',') continue;
        out.push_back(s[i]);
        anyDigit = true;
    }
    if (i < s.size() && s[i] == '.') {
        out.push_back('.');
        for (++i; i < s.size() && IsDigit(s[i]); ++i) {
            out.push_back(s[i]);
            anyDigit = true;
        }
    }
    if (!anyDigit) return {};
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        out.push_back('e');
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) out.push_back(s[i++]);
        bool expDigit = false;
        for (; i < s.size() && IsDigit(s[i]); ++i) {
            out.push_back(s[i]);
            expDigit = true;
        }
        if (!expDigit) return {};
    }
    return i == s.size() ? out : std::string{};
}

bool EqualsIgnoringCase(std::string_view s, std::string_view lowerWord) {
    if (s.size() != lowerWord.size()) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i] >= 'A' && s[i] <= 'Z' ? static_cast<char>(s[i] - 'A' + 'a') : s[i];
        if (c != lowerWord[i]) return false;
    }
    return true;
}

// The words a float's text takes for the values without digits, as std::to_chars writes them
// ("inf", "-inf", "nan", "-nan") and in any case, "infinity" too, with an optional sign. The sign of
// a NaN is kept; a NaN's payload has no text and reads back as the quiet NaN.
std::optional<float> NonFiniteFloat(std::string_view s) {
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    float value = 0.0f;
    if (EqualsIgnoringCase(s, "inf") || EqualsIgnoringCase(s, "infinity"))
        value = std::numeric_limits<float>::infinity();
    else if (EqualsIgnoringCase(s, "nan"))
        value = std::numeric_limits<float>::quiet_NaN();
    else
        return std::nullopt;
    return std::copysign(value, negative ? -1.0f : 1.0f);
}

// Decodes UTF-8 to UTF-16 code units. A byte that does not start a well-formed sequence becomes one
// unit of its own, 0xDC00 + byte: a lone low surrogate, which no valid text decodes to, so broken
// bytes never compare equal to real characters but do compare equal to the same broken byte.
std::u16string ToUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto lead = static_cast<unsigned char>(s[i]);
        size_t length = 0;
        char32_t code = 0;
        char32_t lowest = 0;
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1Fu;
            lowest = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0Fu;
            lowest = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07u;
            lowest = 0x10000;
        }
        bool valid = length > 0 && i + length <= s.size();
        for (size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0u) != 0x80u) valid = false;
            code = (code << 6) | (next & 0x3Fu);
        }
        if (valid && (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))) valid = false;
        if (!valid) {
            out.push_back(static_cast<char16_t>(0xDC00u + lead));
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            const char32_t offset = code - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800u + (offset >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00u + (offset & 0x3FFu)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        i += length;
    }
    return out;
}

bool IsLeapYear(int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

}  // namespace

int32_t Utils::ParseInt(std::optional<std::string_view> word, int32_t defaultValue) {
    if (!word.has_value() || word->empty()) return defaultValue;
    std::string_view s = Trim(*word);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return defaultValue;
    // One past INT32_MAX is the magnitude of INT32_MIN; accumulating stops beyond it.
    constexpr int64_t kLimit = static_cast<int64_t>(INT32_MAX) + 1;
    int64_t magnitude = 0;
    for (const char c : s) {
        if (!IsDigit(c)) return defaultValue;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > kLimit) return defaultValue;
    }
    const int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX) return defaultValue;
    return static_cast<int32_t>(value);
}

float Utils::ParseFloat(std::optional<std::string_view> word, float defaultValue) {
    if (!word.has_value() || word->empty()) return defaultValue;
    const std::string_view trimmed = Trim(*word);
    if (const std::optional<float> special = NonFiniteFloat(trimmed)) return *special;
    const std::string text = CanonicalFloatText(trimmed);
    if (text.empty()) return defaultValue;
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // result_out_of_range: the number lies beyond the float range (or below its smallest step). A
    // number too large is refused rather than read as infinity; only the word reads as that.
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
        return defaultValue;
    return value;
}

Platform::Vector3 Utils::CatmullRom(float t, Platform::Vector3 p0, Platform::Vector3 p1, Platform::Vector3 p2,
                                    Platform::Vector3 p3) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return ((p1 * 2.0f) + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (-p0 + p1 * 3.0f - p2 * 3.0f + p3) * t3) *
           0.5f;
}

Platform::Transform* Utils::SearchNodeByName(Platform::Transform* root, std::string_view targetName) {
    if (root == nullptr) return nullptr;
    if (Platform::Transform* direct = root->Find(targetName)) return direct;
    for (int32_t i = 0; i < root->childCount(); ++i) {
        if (Platform::Transform* found = SearchNodeByName(root->GetChild(i), targetName)) return found;
    }
    return nullptr;
}

void Utils::SetSceneObjectLayerChildren(Platform::Transform* root, int32_t layerNo) {
    if (root == nullptr) return;
    // Refused once here rather than once for every object of the subtree.
    if (layerNo < 0 || layerNo >= Platform::SceneObject::kLayerCount) {
        Platform::Log::Error("Utils::SetSceneObjectLayerChildren: layer " + std::to_string(layerNo) +
                             " is outside 0 to 31");
        return;
    }
    root->gameObject().layer(layerNo);
    for (int32_t i = 0; i < root->childCount(); ++i) SetSceneObjectLayerChildren(root->GetChild(i), layerNo);
}

std::string Utils::HanToZenNum(std::string_view s) {
    // ASCII bytes never occur inside a multi-byte UTF-8 sequence, so a byte-wise pass is safe.
    // U+FF10 + d is EF BC 90+d in UTF-8.
    std::string out;
    out.reserve(s.size());
    for (const char c : s) {
        if (IsDigit(c)) {
            out.push_back(static_cast<char>(0xEF));
            out.push_back(static_cast<char>(0xBC));
            out.push_back(static_cast<char>(0x90 + (c - '0')));
        } else {
            out.push_back(c);
        }
    }
    return out;
}

int32_t Utils::min(std::span<const int32_t> param) {
    // Our choice for an empty array: log it and give 0.
    if (param.empty()) {
        Platform::Log::Error("Utils::min: the array is empty");
        return 0;
    }
    return *std::min_element(param.begin(), param.end());
}

int32_t Utils::LevenshteinDistance(std::string_view str1, std::string_view str2) {
    const std::u16string a = ToUtf16(str1);
    const std::u16string b = ToUtf16(str2);
    // Two rows of the (len1 + 1) x (len2 + 1) table are enough: row i needs only row i - 1.
    std::vector<int32_t> previous(b.size() + 1);
    std::vector<int32_t> current(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) previous[j] = static_cast<int32_t>(j);
    for (size_t i = 1; i <= a.size(); ++i) {
        current[0] = static_cast<int32_t>(i);
        for (size_t j = 1; j <= b.size(); ++j) {
            const int32_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
        }
        std::swap(previous, current);
    }
    return previous[b.size()];
}

int32_t Utils::GetDaysInMonth(int32_t year, int32_t month) {
    // Our choice for dates the calendar cannot hold (the month after December 9999 is beyond it):
    // log it and give 0.
    if (month < 1 || month > 12 || year < 1 || year > 9999 || (year == 9999 && month == 12)) {
        Platform::Log::Error("Utils::GetDaysInMonth: no month " + std::to_string(month) + " of year " +
                             std::to_string(year));
        return 0;
    }
    static constexpr int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && IsLeapYear(year)) return 29;
    return kDays[month - 1];
}

}  // namespace Quillkit
