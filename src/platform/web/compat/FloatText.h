#pragma once

#include <charconv>

// Floating-point text conversions with the behaviour of std::to_chars and std::from_chars, for a
// standard library that lacks them (emscripten 3.1.6's libc++, where the web build's <charconv>
// gives them their standard names). Natively they are checked against the real ones.
namespace Platform::FloatText {

// The shortest text that reads back as `value`: fixed or scientific, whichever is shorter, fixed on
// a tie; "inf", "-inf", "nan", "-0" as the standard writes them.
std::to_chars_result ToChars(char* first, char* last, float value);
std::to_chars_result ToChars(char* first, char* last, double value);
// An optional '-', then decimal digits with an optional point and exponent (as `format` allows), or
// inf, infinity, nan; no blanks, no '+', no hexadecimal. Out of range: result_out_of_range and
// `value` untouched.
std::from_chars_result FromChars(const char* first, const char* last, float& value,
                                 std::chars_format format = std::chars_format::general);
std::from_chars_result FromChars(const char* first, const char* last, double& value,
                                 std::chars_format format = std::chars_format::general);

}  // namespace Platform::FloatText
