/*
 * Checks the mapping between SystemLanguage values, their names and locale strings, and then that
 * the --lang option sets what Application::systemLanguage() reports. The first two tests call the
 * conversion functions directly, while the last boots a HeadlessApp for each row, since the option
 * is read from the start-up arguments.
 */
#include "platform/core/Application.h"
#include "platform/core/SystemLanguage.h"
#include "platform/harness/HeadlessApp.h"
#include "support/TestApps.h"

#include <gtest/gtest.h>

#include <string>

namespace Platform {
namespace {

TEST(SystemLanguage, EveryValueReadsBackFromItsName) {
    // Counts on the values running from 0 without gaps and on Unknown being last; a language added
    // after Unknown would not be visited.
    for (int32_t i = 0; i <= static_cast<int32_t>(SystemLanguage::Unknown); ++i) {
        const auto language = static_cast<SystemLanguage>(i);
        EXPECT_EQ(SystemLanguageFromName(SystemLanguageName(language)), language) << i;
    }
    EXPECT_EQ(SystemLanguageName(SystemLanguage::Japanese), "Japanese");
    EXPECT_EQ(SystemLanguageName(static_cast<SystemLanguage>(999)), "Unknown");
    // Names match in full and by case, so a small first letter or a trailing space gives Unknown.
    for (const char* name : {"", "english", "Japanese ", "Klingon"}) {
        EXPECT_EQ(SystemLanguageFromName(name), SystemLanguage::Unknown) << name;
    }
}

TEST(SystemLanguage, ALocaleNamesItsLanguage) {
    // The rows pin down the parsing: '-' and '_' both separate, case and the suffixes after '.'
    // and '@' do not count, and "jap" shows that a code is matched whole, not by its first
    // letters.
    const struct {
        const char* locale;
        SystemLanguage language;
    } cases[] = {
        {"ja", SystemLanguage::Japanese},
        {"ja-JP", SystemLanguage::Japanese},
        {"JA_jp.UTF-8", SystemLanguage::Japanese},
        {"en-US", SystemLanguage::English},
        {"fr_CA.UTF-8@euro", SystemLanguage::French},
        {"pt-BR", SystemLanguage::Portuguese},
        {"nb-NO", SystemLanguage::Norwegian},
        {"iw", SystemLanguage::Hebrew},
        {"sr-Latn-RS", SystemLanguage::SerboCroatian},
        {"zh", SystemLanguage::Chinese},
        {"zh-CN", SystemLanguage::ChineseSimplified},
        {"zh-Hant", SystemLanguage::ChineseTraditional},
        {"zh-Hans-HK", SystemLanguage::ChineseSimplified},  // the script wins over the region
        {"zh_TW", SystemLanguage::ChineseTraditional},
        {"C", SystemLanguage::Unknown},
        {"POSIX", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
        {"jap", SystemLanguage::Unknown},
        {"-ja", SystemLanguage::Unknown},
        {"tlh-Latn", SystemLanguage::Unknown},
    };
    for (const auto& c : cases) EXPECT_EQ(SystemLanguageFromLocale(c.locale), c.language) << c.locale;
}

TEST(SystemLanguage, TheCommandLineSetsTheDeviceLanguage) {
    const struct {
        const char* arg;
        SystemLanguage reported;
        bool warned;
    } cases[] = {{nullptr, SystemLanguage::English, false},
                 {"Japanese", SystemLanguage::Japanese, false},
                 {"French", SystemLanguage::French, false},
                 {"Klingon", SystemLanguage::Unknown, true}};
    for (const auto& c : cases) {
        std::vector<std::string> args;
        // A null arg leaves the list empty, which makes the row for the default language.
        if (c.arg != nullptr) args = {"--lang", c.arg};
        HeadlessApp app(TestSupport::BareApp(), args);
        ASSERT_TRUE(app.booted()) << app.error();
        EXPECT_EQ(Application::systemLanguage(), c.reported) << (c.arg ? c.arg : "default");
        // A bad name does not stop the boot; it is reported as Unknown and quoted in a warning.
        EXPECT_EQ(app.LogContains("Klingon", LogLevel::Warning), c.warned);
    }
}

}  // namespace
}  // namespace Platform
