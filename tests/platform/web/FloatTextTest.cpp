/*
 * Holds FloatText's writing and reading of float and double to the results of std::to_chars and
 * std::from_chars. Samples supplies awkward fixed values, random bit patterns and everyday
 * numbers; Standard and Ours turn them into text for comparison. Reading is checked on a list of
 * well-formed and malformed texts through ExpectSameRead, and then by reading back what Ours
 * wrote.
 */
#include "platform/web/compat/FloatText.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <system_error>
#include <vector>

// The web build's floating-point text conversions against the standard library's own (libstdc++
// here), which the save file, the analytics reports and the command line rely on.
namespace Platform {
namespace {

// The unsigned integer as wide as T, for building values from raw bits and comparing them bit by
// bit.
template <class T>
using BitsOf = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;

// Without a format or precision, to_chars writes the shortest text that reads back to the same
// value, which fits easily in 64 characters.
template <class T>
std::string Standard(T value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Uses EXPECT because a failing ASSERT returns without a value, which a function returning a
// string can't do.
template <class T>
std::string Ours(T value) {
    char buffer[64];
    const auto result = FloatText::ToChars(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(result.ec, std::errc{});
    return std::string(buffer, result.ptr);
}

template <class T>
std::vector<T> Samples(uint32_t seed) {
    std::vector<T> values = {T(0),    -T(0),    T(1),    T(0.1),   T(27.4),  T(100000), T(123000), T(1e21),
                             T(1e-7), T(0.001), T(1.5e-5), T(1e-30), T(1) / T(3), T(2) / T(3),
                             std::numeric_limits<T>::max(), std::numeric_limits<T>::min(),
                             std::numeric_limits<T>::denorm_min(), std::numeric_limits<T>::infinity(),
                             -std::numeric_limits<T>::infinity(), std::numeric_limits<T>::quiet_NaN(),
                             -std::numeric_limits<T>::quiet_NaN()};
    // Seeded by the caller, so the bit patterns are the same on each run. Random NaNs are dropped;
    // the two quiet ones above stay in.
    std::mt19937_64 random(seed);
    for (int i = 0; i < 20000; ++i) {
        // Any bit pattern: every exponent, subnormals included.
        const T value = std::bit_cast<T>(static_cast<BitsOf<T>>(random()));
        if (!std::isnan(value)) values.push_back(value);
    }
    // Random bits spread over the whole exponent range and seldom give ordinary numbers, so these
    // are added separately.
    std::uniform_real_distribution<double> everyday(-1000.0, 1000.0);
    for (int i = 0; i < 5000; ++i) values.push_back(static_cast<T>(everyday(random)));
    return values;
}

TEST(FloatText, WritesWhatTheStandardLibraryWrites) {
    // Compares text, so NaN samples can take part although a NaN never equals itself.
    for (const float value : Samples<float>(1)) ASSERT_EQ(Ours(value), Standard(value)) << Standard(value);
    for (const double value : Samples<double>(2)) ASSERT_EQ(Ours(value), Standard(value)) << Standard(value);
    // "27.4" needs four characters, one more than there is room for.
    char tiny[3];
    EXPECT_EQ(FloatText::ToChars(tiny, tiny + sizeof tiny, 27.4f).ec, std::errc::value_too_large);
}

template <class T>
void ExpectSameRead(const std::string& text) {
    // A marker that none of the texts contains: it shows whether a failed read left the output
    // alone.
    T standard = T(-42);
    T ours = T(-42);
    const auto a = std::from_chars(text.data(), text.data() + text.size(), standard);
    const auto b = FloatText::FromChars(text.data(), text.data() + text.size(), ours);
    EXPECT_EQ(b.ec, a.ec) << '"' << text << '"';
    // The end position matters too: "1e+" is read as 1 and must stop before the "e".
    EXPECT_EQ(b.ptr - text.data(), a.ptr - text.data()) << '"' << text << '"';
    if (a.ec == std::errc{} && !std::isnan(standard)) {
        // Bits rather than values, because 0 and -0 compare equal.
        EXPECT_EQ(std::bit_cast<BitsOf<T>>(ours), std::bit_cast<BitsOf<T>>(standard)) << '"' << text << '"';
    }
    // A NaN's payload may differ; its sign may not (the web's C library drops it).
    if (a.ec == std::errc{} && std::isnan(standard)) {
        EXPECT_TRUE(std::isnan(ours)) << '"' << text << '"';
        EXPECT_EQ(std::signbit(ours), std::signbit(standard)) << '"' << text << '"';
    }
    if (a.ec != std::errc{}) {
        EXPECT_EQ(ours, T(-42)) << '"' << text << '"';
    }
}

TEST(FloatText, ReadsWhatTheStandardLibraryReads) {
    const char* texts[] = {"0",     "-0",    "27.4",   ".5",      "5.",     "-.5e3",  "1e5",    "1E+5", "1e-5",
                           "1e",    "1e+",   "1.5e+x", "inf",     "-INF",   "infinity", "infinit", "nan", "-nan",
                           "nan(1)", "nan(", "",       "-",       ".",      "+1",     " 1",     "0x1p-3", "1x",
                           "1e400", "-1e400", "1e-400", "3.4e38", "3.5e38", "0.1 ",  "00012",  "1..2", "e5"};
    for (const char* text : texts) {
        // Both widths are needed: "3.5e38" is too large for a float but fits a double.
        ExpectSameRead<float>(text);
        ExpectSameRead<double>(text);
    }
    // Every written value reads back exactly; a NaN as a NaN of its sign.
    for (const float value : Samples<float>(3)) {
        const std::string text = Ours(value);
        float back = 0.0f;
        FloatText::FromChars(text.data(), text.data() + text.size(), back);
        if (std::isnan(value)) {
            ASSERT_TRUE(std::isnan(back) && std::signbit(back) == std::signbit(value)) << text;
            continue;
        }
        ASSERT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(value)) << text;
    }
}

}  // namespace
}  // namespace Platform
