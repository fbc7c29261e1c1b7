#pragma once

#include <cstdint>
#include <string_view>

namespace Platform {

// The languages a device can report. Each value's name is its English name, which is also what
// the command line's --lang takes; a name the engine does not know reports Unknown.
enum class SystemLanguage : int32_t {
    Afrikaans = 0,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Unknown,
};

// "English", "Japanese", ...; "Unknown" for Unknown and for a value outside the enumeration.
[[nodiscard]] std::string_view SystemLanguageName(SystemLanguage language);
// The value whose name is `name` (exact, case-sensitive); Unknown for any other text.
[[nodiscard]] SystemLanguage SystemLanguageFromName(std::string_view name);
// The language a device's locale names: a BCP 47 tag as a browser gives it ("ja", "ja-JP",
// "pt-BR", "zh-Hant-TW") or a POSIX locale as a desktop's environment does ("fr_FR.UTF-8").
// Only the language counts, in any letter case, but Chinese tells its script (Hans or Hant) or,
// failing that, its region apart. Unknown for a language the list has not ("C", "", "tlh").
[[nodiscard]] SystemLanguage SystemLanguageFromLocale(std::string_view locale);

}  // namespace Platform
