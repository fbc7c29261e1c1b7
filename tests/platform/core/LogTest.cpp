/*
 * Logs one line of each level under different --log-level settings and compares what reaches
 * stderr with what reaches the trace.
 */
#include "platform/core/Log.h"

#include "platform/harness/HeadlessApp.h"
#include "support/TestApps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Platform {
namespace {

TEST(Log, StderrShowsFromTheChosenLevelWhileTheTraceGetsEveryLevel) {
    struct Case {
        std::vector<std::string> args;
        bool message;
        bool warning;
    };
    const Case cases[] = {
        {{}, false, true},
        {{"--log-level", "message"}, true, true},
        {{"--log-level", "warning"}, false, true},
        {{"--log-level", "error"}, false, false},
    };
    for (const Case& c : cases) {
        HeadlessApp app{TestSupport::BareApp(), c.args};
        ASSERT_TRUE(app.booted()) << app.error();
        // Capturing starts after the boot, so only the three lines below can appear in the text.
        testing::internal::CaptureStderr();
        Log::Message("a message line");
        Log::Warning("a warning line");
        Log::Error("an error line");
        const std::string shown = testing::internal::GetCapturedStderr();
        EXPECT_EQ(shown.find("[message] a message line") != std::string::npos, c.message) << shown;
        EXPECT_EQ(shown.find("[warning] a warning line") != std::string::npos, c.warning) << shown;
        EXPECT_NE(shown.find("[error] an error line"), std::string::npos) << shown;
        // The level filters stderr alone: with "error" one line is shown, yet the trace still
        // holds three. The count also means that booting logged nothing.
        EXPECT_EQ(app.CountTrace(R"("type":"log")"), 3);
    }
}

}  // namespace
}  // namespace Platform
