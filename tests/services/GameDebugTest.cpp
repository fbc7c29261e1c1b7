/*
 * Checks that each logging front writes its own level and that values of different types become
 * the expected text. The fixture boots a bare app and notes the log's length in SetUp, so Written
 * returns only the lines a test has caused.
 */
#include "services/GameDebug.h"

#include "platform/harness/HeadlessApp.h"
#include "support/TestApps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace BaseSystem {
namespace {

struct Point {
    int x;
    int y;
};
// The logger has to turn a type of the test's own into text, and this operator supplies it:
// Point{3, -4} becomes "(3, -4)".
std::ostream& operator<<(std::ostream& out, const Point& p) {
    return out << "(" << p.x << ", " << p.y << ")";
}

class GameDebugTest : public ::testing::Test {
protected:
    static Platform::AppDefinition App() { return TestSupport::BareApp(); }
    // The lines written since the fixture booted.
    std::vector<Platform::LogLine> Written() const {
        return {app.log().begin() + static_cast<std::ptrdiff_t>(m_before), app.log().end()};
    }
    // The app is a member and is fully constructed before SetUp runs, so its boot lines fall
    // before this mark.
    void SetUp() override { m_before = app.log().size(); }

    Platform::HeadlessApp app{App()};

private:
    size_t m_before = 0;
};

TEST_F(GameDebugTest, EachFrontWritesItsLevel) {
    GameDebug::Log("hello");
    GameDebug::LogWarning(std::string("careful"));
    GameDebug::LogError(Point{3, -4});
    GameDebug::Log(2.5f);
    GameDebug::Log(true);
    const char* none = nullptr;
    // A null C string is logged as the word "Null" instead of being read.
    GameDebug::LogWarning(none);
    const auto lines = Written();
    ASSERT_EQ(lines.size(), 6u);
    const std::pair<Platform::LogLevel, std::string> expected[] = {
        {Platform::LogLevel::Message, "hello"}, {Platform::LogLevel::Warning, "careful"},
        {Platform::LogLevel::Error, "(3, -4)"}, {Platform::LogLevel::Message, "2.5"},
        {Platform::LogLevel::Message, "true"},  {Platform::LogLevel::Warning, "Null"},
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].level, expected[i].first) << i;
        EXPECT_EQ(lines[i].text, expected[i].second) << i;
    }
}

TEST_F(GameDebugTest, DetailsLogWritesFileThenMethodLineAndMessage) {
    GameDebug::DetailsLog("boom", "a/b", "Check", 42);
    GameDebug::DetailsLog();
    GameDebug::DetailsLog("m", "", "", -3);
    const auto lines = Written();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].level, Platform::LogLevel::Message);
    EXPECT_EQ(lines[0].text, "a/b\nMethod:Check|Line:42|Message:boom");
    // Without arguments the layout stays whole: the newline and labels remain, the texts are empty
    // and the line is 0.
    EXPECT_EQ(lines[1].text, "\nMethod:|Line:0|Message:");
    EXPECT_EQ(lines[2].text, "\nMethod:|Line:-3|Message:m");
}

}  // namespace
}  // namespace BaseSystem
