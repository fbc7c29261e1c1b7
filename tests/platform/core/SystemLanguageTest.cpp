#include "platform/core/Application.h"
#include "platform/core/SystemLanguage.h"
#include "platform/harness/HeadlessApp.h"
#include "support/TestApps.h"

#include <gtest/gtest.h>

#include <string>

namespace Platform {
namespace {

TEST(SystemLanguage, EveryValueReadsBackFromItsName) {
    for (int32_t i = 0; i <= static_cast<int32_t>(SystemLanguage::Unknown); ++i) {
        const auto language = static_cast<SystemLanguage>(i);
        EXPECT_EQ(SystemLanguageFromName(SystemLanguageName(language)), language) << i;
    }
    EXPECT_EQ(SystemLanguageName(SystemLanguage::Japanese), "Japanese");
    EXPECT_EQ(SystemLanguageName(static_cast<SystemLanguage>(999)), "Unknown");
    for (const char* name : {"", "english", "Japanese ", "Klingon"}) {
        EXPECT_EQ(SystemLanguageFromName(name), SystemLanguage::Unknown) << name;
    }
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
        if (c.arg != nullptr) args = {"--lang", c.arg};
        HeadlessApp app(TestSupport::BareApp(), args);
        ASSERT_TRUE(app.booted()) << app.error();
        EXPECT_EQ(Application::systemLanguage(), c.reported) << (c.arg ? c.arg : "default");
        EXPECT_EQ(app.LogContains("Klingon", LogLevel::Warning), c.warned);
    }
}

}  // namespace
}  // namespace Platform
