/*
 * Converts device locales and English language names to SystemLanguage values, and values back to
 * names. A locale is cut into at most three lower-case subtags; the first is looked up in a code
 * table, except for zh, which is settled by script and region instead. Both name conversions share
 * one array whose positions are the enum's values, so they hold only while the two orders agree.
 * Input without a match ends as Unknown.
 */
#include "platform/core/SystemLanguage.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace Platform {
namespace {

// Entry i must name enum value i, so a new language goes in at the same place in both lists. The
// length follows from Unknown being the last value; too few names would still compile and leave
// empty entries at the end.
constexpr std::array<std::string_view, static_cast<size_t>(SystemLanguage::Unknown) + 1> kNames{
    "Afrikaans",
    "Arabic",
    "Basque",
    "Belarusian",
    "Bulgarian",
    "Catalan",
    "Chinese",
    "Czech",
    "Danish",
    "Dutch",
    "English",
    "Estonian",
    "Faroese",
    "Finnish",
    "French",
    "German",
    "Greek",
    "Hebrew",
    "Hungarian",
    "Icelandic",
    "Indonesian",
    "Italian",
    "Japanese",
    "Korean",
    "Latvian",
    "Lithuanian",
    "Norwegian",
    "Polish",
    "Portuguese",
    "Romanian",
    "Russian",
    "SerboCroatian",
    "Slovak",
    "Slovenian",
    "Spanish",
    "Swedish",
    "Thai",
    "Turkish",
    "Ukrainian",
    "Vietnamese",
    "ChineseSimplified",
    "ChineseTraditional",
    "Unknown"};

// ISO 639-1 codes (and the older ones some systems still send) of the listed languages.
constexpr std::pair<std::string_view, SystemLanguage> kCodes[] = {
    {"af", SystemLanguage::Afrikaans},  {"ar", SystemLanguage::Arabic},     {"eu", SystemLanguage::Basque},
    {"be", SystemLanguage::Belarusian}, {"bg", SystemLanguage::Bulgarian},  {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},      {"da", SystemLanguage::Danish},     {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},    {"et", SystemLanguage::Estonian},   {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},    {"fr", SystemLanguage::French},     {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},      {"he", SystemLanguage::Hebrew},     {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian},  {"is", SystemLanguage::Icelandic},  {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},    {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},     {"lv", SystemLanguage::Latvian},    {"lt", SystemLanguage::Lithuanian},
    {"no", SystemLanguage::Norwegian},  {"nb", SystemLanguage::Norwegian},  {"nn", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},     {"pt", SystemLanguage::Portuguese}, {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},    {"sh", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian},
    {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian},  {"es", SystemLanguage::Spanish},    {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},       {"tr", SystemLanguage::Turkish},    {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},
};

// The subtags of a locale in lower case: "zh_Hant_TW.UTF-8@x" gives zh, hant, tw.
std::array<std::string, 3> Subtags(std::string_view locale) {
    // Subtags the locale lacks stay empty: "ja" gives ja and two empty strings.
    std::array<std::string, 3> parts;
    size_t part = 0;
    for (const char c : locale) {
        if (c == '.' || c == '@') break;  // a POSIX locale's code set and modifier
        if (c == '-' || c == '_') {
            // A fourth subtag would index past the array, so the rest is dropped: "zh-Hant-TW-x"
            // stops at its third hyphen.
            if (++part == parts.size()) break;
            continue;
        }
        // A negative char passed to tolower is undefined behaviour, hence the cast to unsigned
        // char first.
        parts[part] += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return parts;
}

// The script is sought in both later subtags before any region is looked at, so it wins wherever
// the two disagree: "zh-Hant-CN" is traditional although cn alone means simplified. Plain "zh", or
// a region not listed here, gives Chinese.
SystemLanguage Chinese(const std::array<std::string, 3>& parts) {
    for (size_t i = 1; i < parts.size(); ++i) {
        if (parts[i] == "hans") return SystemLanguage::ChineseSimplified;
        if (parts[i] == "hant") return SystemLanguage::ChineseTraditional;
    }
    for (size_t i = 1; i < parts.size(); ++i) {
        if (parts[i] == "cn" || parts[i] == "sg") return SystemLanguage::ChineseSimplified;
        if (parts[i] == "tw" || parts[i] == "hk" || parts[i] == "mo") return SystemLanguage::ChineseTraditional;
    }
    return SystemLanguage::Chinese;
}

}  // namespace

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
    const std::array<std::string, 3> parts = Subtags(locale);
    // The code table has no zh entry, so this branch must come before the search. For other
    // languages the later subtags are ignored: "pt-BR" is found by pt alone.
    if (parts[0] == "zh") return Chinese(parts);
    for (const auto& [code, language] : kCodes) {
        if (code == parts[0]) return language;
    }
    return SystemLanguage::Unknown;
}

std::string_view SystemLanguageName(SystemLanguage language) {
    const auto index = static_cast<size_t>(language);
    // A negative value turns into a huge size_t, so this one comparison covers both ends of the
    // range.
    if (index >= kNames.size()) return "Unknown";
    return kNames[index];
}

SystemLanguage SystemLanguageFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        // The position found is the enum value itself, which rests on the order of kNames.
        if (kNames[i] == name) return static_cast<SystemLanguage>(i);
    }
    return SystemLanguage::Unknown;
}

}  // namespace Platform
