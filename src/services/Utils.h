#pragma once

#include "platform/math/Vector3.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Platform {
class Transform;
}

namespace Quillkit {

// Stateless helpers offered to every part of the app: number parsing, spline interpolation,
// subtree search and layer changes, full-width digits, edit distance and month lengths.
class Utils {
public:
    Utils() = delete;

    // A 32-bit integer: optional white space around it, an optional sign, decimal digits. None, an
    // empty text, a text that does not parse or a number out of range gives defaultValue.
    [[nodiscard]] static int32_t ParseInt(std::optional<std::string_view> word, int32_t defaultValue);
    // A float, read the same way in every locale: optional white space and sign, digits with '.' as
    // the decimal point and ',' grouping the whole part, an optional exponent; or, with the same
    // white space and sign, one of the words inf, infinity and nan in any case, which read as the
    // infinity and the quiet NaN of that sign. None, an empty text, a text that does not parse or a
    // number beyond the float range (larger than the largest float, or nonzero and smaller than the
    // smallest one) gives defaultValue.
    [[nodiscard]] static float ParseFloat(std::optional<std::string_view> word, float defaultValue);

    // The point at t on the uniform Catmull-Rom segment from p1 (t = 0) to p2 (t = 1); t unclamped.
    [[nodiscard]] static Platform::Vector3 CatmullRom(float t, Platform::Vector3 p0, Platform::Vector3 p1,
                                                      Platform::Vector3 p2, Platform::Vector3 p3);
    // The first descendant of root with that name (or relative "a/b" path): all direct children
    // first, then each child's subtree in child order. root itself is never matched.
    [[nodiscard]] static Platform::Transform* SearchNodeByName(Platform::Transform* root,
                                                               std::string_view targetName);
    // Sets the layer of root's object and of every descendant, root first, then each child's subtree.
    static void SetSceneObjectLayerChildren(Platform::Transform* root, int32_t layerNo);
    // s (UTF-8) with every ASCII digit replaced by its full-width form U+FF10..U+FF19.
    [[nodiscard]] static std::string HanToZenNum(std::string_view s);
    // The smallest element; an empty array is an error and gives 0.
    [[nodiscard]] static int32_t min(std::span<const int32_t> param);
    // Edit distance of two UTF-8 texts, counted in UTF-16 code units, case sensitive.
    [[nodiscard]] static int32_t LevenshteinDistance(std::string_view str1, std::string_view str2);
    // Days (28 to 31) of a month of the Gregorian calendar; out-of-range dates are an error and give 0.
    [[nodiscard]] static int32_t GetDaysInMonth(int32_t year, int32_t month);
};

}  // namespace Quillkit
