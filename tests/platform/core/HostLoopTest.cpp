/*
 * Sets the process's three locale variables, lets HostLoop::DescribeDevice complete an
 * EngineOptions and reads the language it chose. LC_ALL is asked first, then LC_MESSAGES, then
 * LANG, and only for a window whose language was not given. The environment is shared by all tests
 * of the process, so a guard object restores it at the end.
 */
#include "platform/core/EngineOptions.h"
#include "platform/core/HostLoop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace Platform {
namespace {

// Sets the locale variables for one case and puts back what the process had.
class LocaleVariables {
public:
    LocaleVariables() {
        for (int i = 0; i < 3; ++i) {
            const char* value = std::getenv(kNames[i]);
            // Copied into a string, because the pointer from getenv may not survive a later
            // setenv. A variable that was not set stays nullopt, so the destructor removes it
            // instead of leaving it empty.
            if (value != nullptr) m_saved[i] = value;
        }
    }
    ~LocaleVariables() {
        for (int i = 0; i < 3; ++i) {
            if (m_saved[i]) setenv(kNames[i], m_saved[i]->c_str(), 1);
            else unsetenv(kNames[i]);
        }
    }
    // A null argument removes the variable while "" sets it to an empty text; the table has a case
    // for each.
    void Set(const char* all, const char* messages, const char* lang) {
        const char* values[] = {all, messages, lang};
        for (int i = 0; i < 3; ++i) {
            if (values[i] != nullptr) setenv(kNames[i], values[i], 1);
            else unsetenv(kNames[i]);
        }
    }

private:
    // The order ties this array to m_saved and to the arguments of Set: one index means the same
    // variable in all three.
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::optional<std::string> m_saved[3];
};

TEST(HostLoop, AWindowTakesTheDesktopsLocaleUnlessTheLanguageIsGivenOrTheRunMustRepeat) {
    LocaleVariables variables;
    struct Case {
        const char* name;
        const char* all;
        const char* messages;
        const char* lang;
        bool headless;
        bool offscreen;
        bool given;
        const char* language;
    };
    // The encoding suffix makes no difference: ja_JP.UTF-8 and ja_JP both give Japanese.
    const Case cases[] = {
        {"LANG names it", nullptr, nullptr, "ja_JP.UTF-8", false, false, false, "Japanese"},
        {"LC_MESSAGES comes before LANG", nullptr, "fr_FR.UTF-8", "ja_JP.UTF-8", false, false, false, "French"},
        {"LC_ALL comes first", "de_DE", "fr_FR", "ja_JP", false, false, false, "German"},
        {"an empty one is skipped", "", nullptr, "ja_JP", false, false, false, "Japanese"},
        {"C is no language: English stays", nullptr, nullptr, "C.UTF-8", false, false, false, "English"},
        {"no locale at all", nullptr, nullptr, nullptr, false, false, false, "English"},
        {"headless runs are English everywhere", nullptr, nullptr, "ja_JP", true, false, false, "English"},
        {"so are off-screen runs", nullptr, nullptr, "ja_JP", false, true, false, "English"},
        {"--lang wins", nullptr, nullptr, "ja_JP", false, false, true, "Spanish"},
    };
    for (const Case& c : cases) {
        variables.Set(c.all, c.messages, c.lang);
        EngineOptions options;
        options.headless = c.headless;
        options.offscreen = c.offscreen;
        if (c.given) {
            options.language = "Spanish";
            options.languageGiven = true;
        }
        HostLoop::DescribeDevice(options);
        EXPECT_EQ(options.language, c.language) << c.name;
        EXPECT_EQ(options.platform, RuntimePlatform::Desktop) << c.name;
    }
}

}  // namespace
}  // namespace Platform
