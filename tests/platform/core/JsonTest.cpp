/*
 * Runs Json::Parse and Json::Dump on good and bad text within a HeadlessApp, whose log lets the
 * tests read the error lines back. Parse's second argument names what is being read and turns up
 * in the message; a failure comes back as nullopt together with one Error line.
 */
#include "platform/core/Json.h"
#include "platform/harness/HeadlessApp.h"
#include "support/TestApps.h"

#include <gtest/gtest.h>

#include <string>

namespace Platform {
namespace {

using TestSupport::BareApp;

TEST(Json, ParsesAPlainRecordAndDumpsItBackOnOneLine) {
    HeadlessApp app(BareApp());
    auto parsed = Json::Parse(R"({"level": 3, "name": "ann", "tags": ["a", "b"]})", "record");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ((*parsed)["level"].get<int>(), 3);
    EXPECT_EQ(Json::Dump(*parsed), R"({"level":3,"name":"ann","tags":["a","b"]})");
    EXPECT_FALSE(app.LogContains("", LogLevel::Error));
}

TEST(Json, BadInputIsNulloptWithOneErrorLineNamingWhatWasRead) {
    HeadlessApp app(BareApp());
    // Covers empty and cut-off text, a trailing comma, a misspelt literal, a missing colon, a bad
    // escape and a second value after the first. The case with blank lines inside shows that the
    // input's newlines do not get into the log line.
    for (const char* text : {"", "{", "{\"a\":\n\n1,}", "[1, 2", "nul", "{\"a\" 1}", "\"\\x\"", "1 2"}) {
        const size_t before = app.log().size();
        EXPECT_FALSE(Json::Parse(text, "save settings").has_value()) << text;
        ASSERT_EQ(app.log().size(), before + 1) << text;
        const LogLine& line = app.log().back();
        EXPECT_EQ(line.level, LogLevel::Error) << text;
        EXPECT_NE(line.text.find("save settings"), std::string::npos) << text;
        EXPECT_EQ(line.text.find('\n'), std::string::npos) << text;
    }
}

TEST(Json, RefusesNestingDeeperThanTheLimitWhichItCouldNotWriteBack) {
    HeadlessApp app(BareApp());
    // nested(2) is "[[]]". An object counts as a level too, so one object around kMaxDepth arrays,
    // the last text below, is one level too deep.
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };

    const auto deepest = Json::Parse(nested(Json::kMaxDepth), "record");
    ASSERT_TRUE(deepest.has_value());
    EXPECT_EQ(Json::Dump(*deepest), nested(Json::kMaxDepth));
    EXPECT_FALSE(app.LogContains("", LogLevel::Error));

    // One level more, however it comes; a million levels would exhaust the stack when written out.
    for (const std::string& text :
         {nested(Json::kMaxDepth + 1), nested(1'000'000), "{\"a\":" + nested(Json::kMaxDepth) + "}"}) {
        const size_t before = app.log().size();
        EXPECT_FALSE(Json::Parse(text, "save settings").has_value());
        ASSERT_EQ(app.log().size(), before + 1);
        EXPECT_EQ(app.log().back().level, LogLevel::Error);
        EXPECT_NE(app.log().back().text.find("save settings"), std::string::npos);
        EXPECT_NE(app.log().back().text.find("512 levels"), std::string::npos) << app.log().back().text;
    }
}

TEST(Json, DumpOfTextThatIsNotUtf8ReplacesTheBadBytesInsteadOfThrowing) {
    nlohmann::json value = {{"name", std::string("ok\xff\xfe")}};
    std::string out;
    EXPECT_NO_THROW(out = Json::Dump(value));
    // The bytes ff and fe cannot occur in UTF-8. Each is replaced by its own U+FFFD, written as ef
    // bf bd, so two bad bytes give two marks.
    EXPECT_EQ(out, "{\"name\":\"ok\xEF\xBF\xBD\xEF\xBF\xBD\"}");
}

}  // namespace
}  // namespace Platform
