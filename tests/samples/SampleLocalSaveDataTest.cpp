/*
 * Drives the save sample through its on-screen buttons and checks what ends up in the local save
 * store. A click at (150, 50) saves a record under "TestKey" and one at (150, 150) loads it into
 * m_loadedData. The fixture keeps one scratch folder for all boots of a test, so a second Boot
 * sees what the first app saved.
 */
#include "content/CupidoraApp.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/harness/HeadlessApp.h"
#include "platform/ui/Gui.h"
#include "samples/SampleLocalSaveData.h"
#include "services/LocalSaveData.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace BaseSample {
namespace {

using Platform::HeadlessApp;
using Platform::LogLevel;

class SaveSample : public ::testing::Test {
protected:
    TestSupport::ScratchDir dir;
    std::unique_ptr<HeadlessApp> app;

    void Boot() {
        // The old app is destroyed before the new one is built. With the assignment alone, the new
        // app would be constructed while the old one still ran on the same folder.
        app.reset();
        app = std::make_unique<HeadlessApp>(
            Cupidora::Content::MakeApp(),
            std::vector<std::string>{"--scene", "SampleLocalSaveData", "--data-dir", dir.path()});
        ASSERT_TRUE(app->booted()) << app->error();
        app->Step();
    }
    // Looked up on each call, because Boot replaces the whole scene and a stored reference would
    // dangle.
    [[nodiscard]] SampleLocalSaveData& sample() const {
        return *Platform::SceneObject::Find("SampleLocalSaveData")->GetComponent<SampleLocalSaveData>();
    }
    // A mouse click at GUI pixels (top-left origin), as the buttons are placed.
    void Click(int x, int y) {
        const std::string at =
            R"(,"x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) + R"(,"wheel":0}})";
        // Press and release are injected in separate steps, so the GUI sees the button go down in
        // one frame and up in a later one.
        ASSERT_TRUE(app->Inject(R"({"mouse":{"left":true,"right":false)" + at));
        app->Step();
        ASSERT_TRUE(app->Inject(R"({"mouse":{"left":false,"right":false)" + at));
        app->Step(2);
    }
    [[nodiscard]] std::vector<std::string> ErrorLines() const {
        std::vector<std::string> lines;
        for (const auto& line : app->log())
            if (line.level == LogLevel::Error) lines.push_back(line.text);
        return lines;
    }
};

TEST_F(SaveSample, SaveStoresTheRecordAsCompactJsonInDeclarationOrder) {
    Boot();
    Click(150, 50);
    const std::string text = Quillkit::LocalSaveData::instance()->GetString("TestKey");
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.rfind(R"({"playData":{"maxStageCount":198,"totalKillEnemyCount":758423,)"
                         R"("totalCoinCount":84759387},"releaseSkinNoList":[)",
                         0),
              0u)
        << text;
    EXPECT_EQ(text.find_first_of(" \n="), std::string::npos);
    // The sample logs the saved text at error level, so the one expected error line is the JSON
    // itself.
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{text});
    const std::optional<SaveData> record = SaveData::FromJson(text);
    ASSERT_TRUE(record);
    const std::vector<int32_t>& list = record->releaseSkinNoList;
    EXPECT_GE(list.size(), 1u);
    EXPECT_LE(list.size(), 29u);
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
    // A set drops duplicates, so equal sizes show that no number is repeated.
    EXPECT_EQ(std::set<int32_t>(list.begin(), list.end()).size(), list.size());
    EXPECT_TRUE(std::all_of(list.begin(), list.end(), [](int32_t n) { return n >= 1 && n <= 99; }));
    // The seeded list comes out the same on every press.
    Click(150, 50);
    EXPECT_EQ(Quillkit::LocalSaveData::instance()->GetString("TestKey"), text);
}

TEST_F(SaveSample, AQuitSavesTheTextAndTheNextStartLoadsItBack) {
    Boot();
    Click(150, 50);
    const std::string text = Quillkit::LocalSaveData::instance()->GetString("TestKey");
    ASSERT_TRUE(app->Inject(R"({"quit":true})"));
    // The quit has to be processed before Boot discards the app, so that this test covers the save
    // made on quitting.
    app->Step(2);
    Boot();
    EXPECT_FALSE(Quillkit::LocalSaveData::instance()->IsFirstOpen());
    Click(150, 150);
    ASSERT_TRUE(sample().m_loadedData);
    // Comparing the re-serialised record with the stored text covers the skin list as well as the
    // three counters.
    EXPECT_EQ(sample().m_loadedData->ToJson(), text);
    EXPECT_EQ(sample().m_loadedData->playData, (PlayData{198, 758423, 84759387}));
}

TEST_F(SaveSample, LoadWithNothingStoredOrABadTextKeepsNoRecord) {
    Boot();
    Click(150, 150);
    EXPECT_FALSE(sample().m_loadedData);
    Quillkit::LocalSaveData::instance()->SetString("TestKey", R"({"playData":{"maxStageCount":"x"}})");
    Click(150, 150);
    EXPECT_FALSE(sample().m_loadedData);
    Quillkit::LocalSaveData::instance()->SetString("TestKey", "[1,2");
    Click(150, 150);
    EXPECT_FALSE(sample().m_loadedData);
    // Three loads fail but only two error lines appear, so one of the failures is silent.
    EXPECT_EQ(ErrorLines().size(), 2u);
}

}  // namespace
}  // namespace BaseSample
