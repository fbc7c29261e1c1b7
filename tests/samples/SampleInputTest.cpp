/*
 * Boots the input sample in a headless app, feeds it touches and mouse states as JSON, and checks
 * both the text the sample shows and the lines handed to the GL drawer. Touches count y from the
 * top of the screen, while the stored line ends count it from the bottom. Every injected touch is
 * followed by a Step before its outcome is read. The drawer is also tested alone, on an object
 * created in an empty scene, and the last test sends extreme mouse positions through a script
 * file.
 */
#include "content/CupidoraApp.h"
#include "input/InputManager.h"
#include "platform/core/SceneObject.h"
#include "platform/harness/HeadlessApp.h"
#include "platform/render/GL.h"
#include "platform/ui/Gui.h"
#include "samples/GLDrawTest.h"
#include "samples/SampleInput.h"
#include "support/ScriptFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>
#include <string>

namespace BaseSample {
namespace {

using Platform::HeadlessApp;
using Platform::Vector2;

// The finger is fixed at 0, so a "began" and a later "ended" belong to the same touch. The phase
// is pasted in without escaping and must be a plain word. std::to_string writes six decimals, so x
// 200 goes out as 200.000000.
std::string TouchLine(const char* phase, float x, float y) {
    return std::string(R"({"touch":{"finger":0,"phase":")") + phase + R"(","x":)" + std::to_string(x) +
           R"(,"y":)" + std::to_string(y) + "}}";
}

class InputSample : public ::testing::Test {
protected:
    HeadlessApp app{Cupidora::Content::MakeApp(),
                    {"--scene", "SampleInput", "--screen", "1080x1920", "--platform", "android"}};
    SampleInput* sample = nullptr;
    GLDrawTest* lines = nullptr;

    // A failed boot has to end here, because the results of Find are dereferenced on the next
    // lines. Both pointers belong to the scene inside app and are good only while it lives.
    void SetUp() override {
        ASSERT_TRUE(app.booted()) << app.error();
        sample = Platform::SceneObject::Find("SampleInput")->GetComponent<SampleInput>();
        lines = Platform::SceneObject::Find("Main Camera")->GetComponent<GLDrawTest>();
        ASSERT_NE(sample, nullptr);
        ASSERT_NE(lines, nullptr);
    }
};

TEST_F(InputSample, WithNoFingerShowsEmptyRecords) {
    app.Step();
    const std::string& text = sample->text();
    EXPECT_EQ(
        text.rfind("IsFlick:False\nPinch\n\ttouchCount:0\n\tisPinch:False\n\tpinchRatio:1\n\tpinchDelta:0\n",
                   0),
        0u)
        << text;
    // A record with no finger shows id -1 and state Illegal rather than being left out of the
    // text.
    EXPECT_NE(text.find("Record[3]\n\tid:-1\n\tstate:Illegal\n\ttime:0\n\tposition:(0.0, 0.0)\n"),
              std::string::npos)
        << text;
    EXPECT_TRUE(lines->m_drawLineData.empty());
    EXPECT_TRUE(Platform::GL::FrameBatches().empty());
}

TEST_F(InputSample, AFlickShowsTrueAndDrawsItsLineUntilTheNext) {
    ASSERT_TRUE(app.Inject(TouchLine("began", 200, 1000)));
    app.Step(4);
    // The marker follows the finger: drawn centred on it, five times the texture's size.
    bool marker = false;
    for (const Platform::GuiItem& item : Platform::Gui::lastFrameItems()) {
        if (item.kind == Platform::GuiItem::Kind::Texture) {
            marker = true;
            // The marker keeps the touch's top-left origin, unlike the line checked below: its
            // 160-pixel square starts at 200 - 80 = 120 across and 1000 - 80 = 920 down.
            EXPECT_EQ(item.rect, (Platform::Rect{200 - 80, 1000 - 80, 160, 160}));
        }
    }
    EXPECT_TRUE(marker);
    ASSERT_TRUE(app.Inject(TouchLine("ended", 800, 1000)));
    // One step only: the flick shows as True right after the release and is back to False a few
    // frames later.
    app.Step();
    EXPECT_EQ(sample->text().rfind("IsFlick:True\n", 0), 0u);
    ASSERT_EQ(lines->m_drawLineData.size(), 1u);
    // Bottom-left-origin pixels: y = 1920 - 1000.
    EXPECT_EQ(lines->m_drawLineData[0].start, (Vector2{200, 920}));
    EXPECT_EQ(lines->m_drawLineData[0].end, (Vector2{800, 920}));
    app.Step(3);
    EXPECT_EQ(sample->text().rfind("IsFlick:False\n", 0), 0u);
    // The line outlives the flick flag. It stays in the list and is drawn again in the current
    // frame, as one quad of four vertices.
    ASSERT_EQ(lines->m_drawLineData.size(), 1u);
    const auto& batches = Platform::GL::FrameBatches();
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_TRUE(batches[0].ortho);
    EXPECT_EQ(batches[0].vertices.size(), 4u);
}

TEST(GLDrawLines, SetDrawLineAddsOrReplaces) {
    HeadlessApp app(Cupidora::Content::MakeApp(), {"--scene", "Empty"});
    GLDrawTest& lines = Platform::SceneObject::Create("Lines").AddComponent<GLDrawTest>();
    // Index 3 lies past the end of an empty list, so the line is appended and becomes entry 0.
    // That is why the next call, with index 0, replaces it, and index 1 then appends again.
    lines.SetDrawLine(3, {1, 2}, {3, 4});
    ASSERT_EQ(lines.m_drawLineData.size(), 1u);
    lines.SetDrawLine(0, {5, 6}, {7, 8});
    ASSERT_EQ(lines.m_drawLineData.size(), 1u);
    EXPECT_EQ(lines.m_drawLineData[0].start, (Vector2{5, 6}));
    lines.SetDrawLine(1, {0, 0}, {1, 1});
    EXPECT_EQ(lines.m_drawLineData.size(), 2u);
}

TEST(GLDrawLines, QuadsAreThreePixelsAcrossTheScreenWidth) {
    HeadlessApp app(Cupidora::Content::MakeApp(), {"--scene", "Empty", "--screen", "1080x1920"});
    GLDrawTest& lines = Platform::SceneObject::Create("Lines").AddComponent<GLDrawTest>();
    lines.SetDrawLine(0, {540, 400}, {540, 1400});  // vertical
    lines.SetDrawLine(1, {100, 960}, {900, 960});   // horizontal
    app.Step();
    const auto& batches = Platform::GL::FrameBatches();
    ASSERT_EQ(batches.size(), 1u);
    // Both lines share one batch, four vertices each: 0 to 3 are the vertical line and 4 to 7 the
    // horizontal one.
    ASSERT_EQ(batches[0].vertices.size(), 8u);
    const auto& v = batches[0].vertices;
    EXPECT_NEAR((v[1].pos.x - v[0].pos.x) * 1080.0f, 3.0f, 1e-3f);
    EXPECT_NEAR(std::fabs(v[5].pos.y - v[4].pos.y) * 1920.0f, 3.0f * 1920.0f / 1080.0f, 1e-3f);
    EXPECT_EQ(v[0].color, (Platform::Color{1, 1, 1, 1}));
}

// The widest floats a script can give are written out whole: every position line is one
// complete "(x, y)", never a cut or over-read buffer.
TEST(InputSampleScript, AMouseAtTheEdgeOfTheFloatRangeIsShownInFull) {
    TestSupport::ScriptFile script({R"({"frame":3,"mouse":{"x":1e38,"y":1e38,"left":true}})",
                                    R"({"frame":5,"mouse":{"x":-3.4e38,"y":-3.4e38,"left":true}})"});
    HeadlessApp app{Cupidora::Content::MakeApp(),
                    {"--scene", "SampleInput", "--frames", "10", "--input", script.path()}};
    ASSERT_TRUE(app.booted()) << app.error();
    auto* sample = Platform::SceneObject::Find("SampleInput")->GetComponent<SampleInput>();
    ASSERT_NE(sample, nullptr);
    // A scaled position can overflow to an infinity; that is still a whole number to show.
    const std::regex vector(R"(\t\w*[pP]osition:\((-?\d+\.\d|-?inf), (-?\d+\.\d|-?inf)\))");
    for (int frame = 1; frame <= 6; ++frame) {
        app.Step();
        std::istringstream lines(sample->text());
        int positions = 0;
        bool wide = false;
        for (std::string line; std::getline(lines, line);) {
            if (line.find("osition:") == std::string::npos) continue;
            ++positions;
            EXPECT_TRUE(std::regex_match(line, vector)) << "frame " << frame << ": " << line;
            // A coordinate near 1e38 runs to about 38 digits, so a line holding two of them passes
            // 70 characters, while one with small positions stays far below.
            wide = wide || line.size() > 70;
        }
        // Each finger's record has three position lines. The count guards against a pattern check
        // that passes only because lines are absent.
        EXPECT_EQ(positions, 3 * BaseSystem::InputManager::FINGER_COUNT);
        if (frame >= 3) {
            EXPECT_TRUE(wide) << "frame " << frame << ": the mouse's position is on show";
        }
    }
}

}  // namespace
}  // namespace BaseSample
