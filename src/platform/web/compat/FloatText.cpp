/*
 * Converts floating-point numbers to and from text on top of the C library's snprintf, strtof and
 * strtod. Writing finds the shortest digits that read back as the same value, lays them out both
 * as fixed and as scientific, and puts the shorter one in the caller's buffer. Reading first scans
 * for where the number ends, then hands just that stretch to the C library and turns its range
 * errors into result codes. The float and double entry points share one template for each
 * direction.
 */
#include "platform/web/compat/FloatText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace Platform::FloatText {
using namespace std;
namespace {

// The shortest decimal digits that read back as `value` (positive, finite, not zero), and the
// decimal exponent of the first of them: value ~ d.ddd x 10^exponent.
template <class T>
void ShortestDigits(T value, int maxDigits, string& digits, int& exponent) {
    char buffer[64];
    // Tries one more digit each round until the text reads back as the same value. 0.1f stops at
    // once with "1e-01", though its exact value has many more digits.
    for (int precision = 1; precision <= maxDigits; ++precision) {
        snprintf(buffer, sizeof buffer, "%.*e", precision - 1, static_cast<double>(value));
        // A float is read back with strtof so that it is rounded once; going through double could
        // round twice and accept or refuse the wrong digits.
        const T back = is_same_v<T, float> ? static_cast<T>(strtof(buffer, nullptr))
                                           : static_cast<T>(strtod(buffer, nullptr));
        if (back == value || precision == maxDigits) break;
    }
    // The value is finite, so the text has an 'e'. "1.25e+02" gives the digits 125 and the
    // exponent 2.
    const char* e = strchr(buffer, 'e');
    digits.clear();
    for (const char* p = buffer; p != e; ++p) {
        if (*p != '.') digits += *p;
    }
    exponent = atoi(e + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

to_chars_result Put(char* first, char* last, const string& text) {
    // When the text doesn't fit, nothing is written and the caller gets `last` back with the
    // error. No terminating null is added on success.
    if (static_cast<size_t>(last - first) < text.size()) return {last, errc::value_too_large};
    memcpy(first, text.data(), text.size());
    return {first + text.size(), errc{}};
}

template <class T>
to_chars_result ToCharsOf(char* first, char* last, T value, int maxDigits) {
    // signbit rather than a comparison with zero, since -0.0 < 0 is false and a NaN compares false
    // with everything.
    const string sign = signbit(value) ? "-" : "";
    if (isnan(value)) return Put(first, last, sign + "nan");
    if (isinf(value)) return Put(first, last, sign + "inf");
    if (value == 0) return Put(first, last, sign + "0");
    string digits;
    int exponent = 0;
    ShortestDigits(fabs(value), maxDigits, digits, exponent);
    const int n = static_cast<int>(digits.size());

    string fixed;
    // True when no digit falls after the point: 1500 has the digits 15 (n is 2) and the exponent
    // 3.
    if (exponent >= n - 1) {
        // A whole number is written with all its digits, as printf's %f would: 316676276224, not
        // the shortest digits padded with zeros (316676280000), which is another number.
        char whole[400];
        snprintf(whole, sizeof whole, "%.0f", static_cast<double>(fabs(value)));
        fixed = whole;
    } else if (exponent >= 0) {
        // The point goes after the first exponent + 1 digits: 125 with exponent 1 becomes 12.5.
        fixed = digits.substr(0, static_cast<size_t>(exponent + 1)) + "." +
                digits.substr(static_cast<size_t>(exponent + 1));
    } else {
        // 0.001 has the digit 1 and exponent -3, so two zeros go between the point and the digit.
        fixed = "0." + string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    string scientific = digits.substr(0, 1);
    if (n > 1) scientific += "." + digits.substr(1);
    char tail[16];
    // The exponent has a sign and at least two digits. That makes 0.001 a tie with 1e-03, which
    // stays fixed, while 0.0001 is longer than 1e-04 and turns scientific.
    snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', abs(exponent));
    scientific += tail;
    return Put(first, last, sign + (fixed.size() <= scientific.size() ? fixed : scientific));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Ignores case by setting bit 0x20 of each character, so `word` must be in lower case. It matches
// a prefix: what follows the word is not looked at.
bool MatchesWord(const char* p, const char* last, const char* word) {
    const size_t length = strlen(word);
    if (static_cast<size_t>(last - p) < length) return false;
    for (size_t i = 0; i < length; ++i) {
        if ((p[i] | 0x20) != word[i]) return false;
    }
    return true;
}

// Where the number at `first` ends, or nullptr when there is none.
const char* ScanNumber(const char* first, const char* last, chars_format format) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    // The longer word is tried first, or "infinity" would end after its first three letters.
    if (MatchesWord(p, last, "infinity")) return p + 8;
    if (MatchesWord(p, last, "inf")) return p + 3;
    if (MatchesWord(p, last, "nan")) {
        p += 3;
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last && (IsDigit(*q) || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z') || *q == '_')) ++q;
            // The bracketed part belongs to the number only when it is closed; "nan(12" ends right
            // after "nan".
            if (q != last && *q == ')') return q + 1;
        }
        return p;
    }
    const char* digitsStart = p;
    while (p != last && IsDigit(*p)) ++p;
    bool any = p != digitsStart;
    if (p != last && *p == '.') {
        const char* afterPoint = ++p;
        while (p != last && IsDigit(*p)) ++p;
        any = any || p != afterPoint;
    }
    // Digits on either side of the point are enough: "5." and ".5" are numbers, a lone "." or "-"
    // is not.
    if (!any) return nullptr;
    const bool fixedOnly = format == chars_format::fixed;
    // In the fixed format the exponent is left unread, so "1e5" ends after the 1.
    if (!fixedOnly && p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        const char* exponentDigits = q;
        while (q != last && IsDigit(*q)) ++q;
        // An 'e' without digits after it is not part of the number: "1e+" ends after the 1, unless
        // the scientific format demands an exponent.
        if (q != exponentDigits) {
            p = q;
        } else if (format == chars_format::scientific) {
            return nullptr;
        }
    } else if (format == chars_format::scientific) {
        return nullptr;
    }
    return p;
}

template <class T>
from_chars_result FromCharsOf(const char* first, const char* last, T& value, chars_format format) {
    if (format == chars_format::hex) return {first, errc::invalid_argument};
    const char* end = ScanNumber(first, last, format);
    if (end == nullptr) return {first, errc::invalid_argument};
    // strtof and strtod need a terminated string, and the caller's range need not be one. The copy
    // also keeps them from reading past what the scan accepted.
    const string text(first, end);
    // A successful conversion leaves errno as it was, so an old ERANGE would be taken for this
    // one's.
    errno = 0;
    const T parsed = is_same_v<T, float> ? static_cast<T>(strtof(text.c_str(), nullptr))
                                         : static_cast<T>(strtod(text.c_str(), nullptr));
    // As libstdc++ does: a value too large for the type, or too small to be anything but zero, is
    // not stored; a subnormal one is (strtod calls that a range error too).
    if (errno == ERANGE && (isinf(parsed) || parsed == 0)) return {end, errc::result_out_of_range};
    // musl's strtod drops the sign of "-nan"; the standard keeps it.
    value = isnan(parsed) ? copysign(parsed, *first == '-' ? T(-1) : T(1)) : parsed;
    return {end, errc{}};
}

}  // namespace

// 9 significant digits are enough to tell any two floats apart, and 17 any two doubles, so the
// search for digits ends with a text that reads back.
std::to_chars_result ToChars(char* first, char* last, float value) { return ToCharsOf(first, last, value, 9); }
std::to_chars_result ToChars(char* first, char* last, double value) { return ToCharsOf(first, last, value, 17); }

std::from_chars_result FromChars(const char* first, const char* last, float& value, std::chars_format format) {
    return FromCharsOf(first, last, value, format);
}
std::from_chars_result FromChars(const char* first, const char* last, double& value, std::chars_format format) {
    return FromCharsOf(first, last, value, format);
}

}  // namespace Platform::FloatText

#ifdef __EMSCRIPTEN__
// The standard's names, which the web build's <charconv> declares.
namespace std {

to_chars_result to_chars(char* first, char* last, float value) { return Platform::FloatText::ToChars(first, last, value); }
to_chars_result to_chars(char* first, char* last, double value) { return Platform::FloatText::ToChars(first, last, value); }
from_chars_result from_chars(const char* first, const char* last, float& value, chars_format format) {
    return Platform::FloatText::FromChars(first, last, value, format);
}
from_chars_result from_chars(const char* first, const char* last, double& value, chars_format format) {
    return Platform::FloatText::FromChars(first, last, value, format);
}

}  // namespace std
#endif
