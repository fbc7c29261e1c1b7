/*
 * Checks where analytics reports go: by default to a JSON lines file in the data folder and to the
 * app's trace, or to a sink that a test puts in its place. Each test boots a headless app, sends
 * reports through the static Analytics calls and reads the results back. The sink belongs to the
 * current boot, so calls and file paths are used only while an app is alive.
 */
#include "platform/analytics/Analytics.h"
#include "platform/analytics/JsonLinesAnalyticsSink.h"
#include "platform/core/Application.h"
#include "platform/harness/HeadlessApp.h"
#include "support/RecordingAnalyticsSink.h"
#include "support/TestApps.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Platform {
namespace {

using TestSupport::RecordingAnalyticsSink;

// A file that can't be opened gives an empty list, while a line that isn't valid JSON makes parse
// throw and fails the test.
std::vector<nlohmann::json> ReadJsonLines(const std::string& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// The trace also holds other kinds of lines, so they are filtered by type; the order of the
// reports is kept.
std::vector<nlohmann::json> AnalyticsEvents(const HeadlessApp& app) {
    std::vector<nlohmann::json> events;
    for (const std::string& line : app.trace()) {
        nlohmann::json j = nlohmann::json::parse(line);
        if (j["type"] == "analytics") events.push_back(std::move(j));
    }
    return events;
}

TEST(Analytics, TheDefaultSinkAppendsEachReportToTheDataFolderAndTheTrace) {
    HeadlessApp app(TestSupport::BareApp(), {});
    ASSERT_TRUE(app.booted()) << app.error();
    // Two steps give the reports a known frame number, checked below as 2.
    app.Step(2);
    Analytics::GameStarted();
    Analytics::GameFinished(true, 27.4f);
    Analytics::GameStarted(3);
    Analytics::GameFinished(false, 0.0f);

    const std::string path =
        (std::filesystem::path(Application::persistentDataPath()) / "analytics.jsonl").string();
    EXPECT_EQ(JsonLinesAnalyticsSink::FilePath(), path);
    const std::vector<nlohmann::json> file = ReadJsonLines(path);
    const std::vector<nlohmann::json> trace = AnalyticsEvents(app);
    // Exactly four lines also means that the boot began without reports left over from an earlier
    // one.
    ASSERT_EQ(file.size(), 4u);
    ASSERT_EQ(trace.size(), 4u);
    // The file and the trace must carry the same fields, so both go through the same checks.
    for (const auto* lines : {&file, &trace}) {
        const std::vector<nlohmann::json>& l = *lines;
        EXPECT_EQ(l[0]["event"], "game_started");
        // A report without a level writes an explicit null. The key is checked first because
        // operator[] on a const json object requires it to exist.
        ASSERT_TRUE(l[0].contains("level"));
        EXPECT_TRUE(l[0]["level"].is_null());
        EXPECT_EQ(l[1]["event"], "game_finished");
        EXPECT_EQ(l[1]["level_complete"], true);
        // The score reads back as the decimal the game had, not its float widened to double.
        EXPECT_EQ(l[1]["score"].dump(), "27.4");
        EXPECT_EQ(l[2]["level"], 3);
        EXPECT_EQ(l[3]["level_complete"], false);
        EXPECT_EQ(l[3]["score"], 0.0);
        EXPECT_EQ(l[0]["frame"], 2);
    }
    // The trace keeps its own field order: type, frame, t, then the report.
    EXPECT_NE(app.trace().end(),
              std::find_if(app.trace().begin(), app.trace().end(), [](const std::string& line) {
                  // Position 1 is right after the opening brace, so type has to be the first
                  // field. The closing brace in the second pattern makes level the last one.
                  return line.find(R"("type":"analytics")") == 1 &&
                         line.find(R"("event":"game_started","level":null})") != std::string::npos;
              }));
}

// The error is logged once, not for each of the three reports, and a failed write must not keep a
// report from the trace.
TEST(Analytics, AFileThatCannotBeWrittenLogsOneErrorAndTheTraceStillGetsTheReports) {
    HeadlessApp app(TestSupport::BareApp(), {});
    ASSERT_TRUE(app.booted()) << app.error();
    // A folder where the file should be cannot be opened for appending.
    std::filesystem::create_directories(JsonLinesAnalyticsSink::FilePath());
    Analytics::GameStarted();
    Analytics::GameFinished(false, 12.5f);
    Analytics::GameStarted();
    int errors = 0;
    for (const LogLine& line : app.log()) {
        if (line.level == LogLevel::Error && line.text.find("analytics.jsonl") != std::string::npos) ++errors;
    }
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(AnalyticsEvents(app).size(), 3u);
}

TEST(Analytics, ASwappedSinkGetsTheReportsUntilTheBootEnds) {
    // The sink is handed over to Analytics and ends with the boot, so the reports live in a shared
    // vector that outlasts it.
    auto reports = std::make_shared<RecordingAnalyticsSink::Reports>();
    std::string path;
    {
        HeadlessApp app(TestSupport::BareApp(), {});
        ASSERT_TRUE(app.booted()) << app.error();
        path = JsonLinesAnalyticsSink::FilePath();
        Analytics::SetSink(std::make_unique<RecordingAnalyticsSink>(reports));
        Analytics::GameStarted();
        Analytics::GameFinished(true, 3.25f);
        // The swapped sink replaces the file and the trace together. The missing file also shows
        // that booting alone doesn't create it.
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_TRUE(AnalyticsEvents(app).empty());
    }
    // Read after the app is gone: the shared vector still holds both reports.
    ASSERT_EQ(reports->size(), 2u);
    EXPECT_EQ((*reports)[0].kind, RecordingAnalyticsSink::Report::Kind::Started);
    EXPECT_EQ((*reports)[0].level, std::nullopt);
    EXPECT_EQ((*reports)[1].kind, RecordingAnalyticsSink::Report::Kind::Finished);
    EXPECT_TRUE((*reports)[1].levelComplete);
    EXPECT_FLOAT_EQ((*reports)[1].score, 3.25f);

    // The next boot starts with the default sink again.
    HeadlessApp app(TestSupport::BareApp(), {});
    ASSERT_TRUE(app.booted()) << app.error();
    Analytics::GameStarted();
    // The old vector stays at two reports and the new one lands in the file, so the swap did not
    // carry over.
    EXPECT_EQ(reports->size(), 2u);
    EXPECT_EQ(ReadJsonLines(JsonLinesAnalyticsSink::FilePath()).size(), 1u);
}

}  // namespace
}  // namespace Platform
