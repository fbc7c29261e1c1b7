#include "content/CupidoraApp.h"
#include "platform/core/Time.h"
#include "support/OffscreenApp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace Cupidora {
namespace {

using Platform::Color32;
using Platform::FrameCapture;
using Platform::OffscreenApp;

// A pixel in top-left-origin coordinates, as a player points at the screen.
Color32 At(const FrameCapture& frame, int x, int yFromTop) {
    return frame.At(x, frame.height - 1 - yFromTop);
}

int Difference(Color32 a, Color32 b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

const FrameCapture& DrawFrame(OffscreenApp& app, int frame) {
    while (Platform::Time::frameCount() < frame - 1) app.engine().Step();
    return app.DrawFrame();
}

TEST(OffscreenLogo, ShowsTheLogoAtFullAlphaHalfwayThroughTheHold) {
    OffscreenApp app(Content::MakeApp(), {"--scene", "Logo", "--screen", "720x1280"});
    ASSERT_TRUE(app.booted()) << app.error();
    const FrameCapture first = app.DrawFrame();
    ASSERT_FALSE(first.empty());
    const Color32 backdrop = At(first, 10, 10);
    EXPECT_GT(backdrop.r, 235);
    EXPECT_GT(backdrop.g, 225);
    // Invisible at first: the heart's centre shows the backdrop.
    EXPECT_LT(Difference(At(first, 360, 450), backdrop), 12);

    const FrameCapture& held = DrawFrame(app, 150);  // 2.5 s at 60 frames a second
    const Color32 heart = At(held, 360, 470);
    EXPECT_GT(heart.r, 200);
    EXPECT_LT(heart.g, 150);
    // The title word under the heart and the studio mark near the bottom cover their bands.
    auto covered = [&](int x0, int x1, int y0, int y1) {
        int count = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) count += Difference(At(held, x, y), backdrop) > 100 ? 1 : 0;
        }
        return static_cast<float>(count) / static_cast<float>((x1 - x0) * (y1 - y0));
    };
    EXPECT_GT(covered(160, 560, 680, 740), 0.25f) << "the title word";
    EXPECT_GT(covered(300, 420, 950, 1070), 0.5f) << "the studio mark";
    EXPECT_LT(covered(0, 720, 1150, 1280), 0.01f) << "nothing below the mark";
    EXPECT_LT(Difference(At(held, 10, 10), backdrop), 6);
}

TEST(OffscreenBootMenu, ButtonsFillTheMiddleFourteenSixteenths) {
    OffscreenApp app(Content::MakeApp(), {"--scene", "Boot", "--screen", "720x1280"});
    ASSERT_TRUE(app.booted()) << app.error();
    const FrameCapture& frame = DrawFrame(app, 3);
    ASSERT_FALSE(frame.empty());
    // 720 x 1280: buttons from x 45 to 675 and y 80 to 1200 (top-down).
    const Color32 background = At(frame, 5, 5);
    const struct {
        int x, y;
        bool button;
    } probes[] = {{40, 600, false}, {52, 600, true},  {668, 600, true},  {680, 600, false},
                  {360, 75, false}, {360, 90, true},  {360, 1190, true}, {360, 1206, false},
                  {100, 300, true}, {100, 1000, true}};
    for (const auto& p : probes) {
        const bool differs = Difference(At(frame, p.x, p.y), background) > 60;
        EXPECT_EQ(differs, p.button) << p.x << "," << p.y;
    }
}

TEST(OffscreenInputSample, ShowsTheTextAndTheLastFlick) {
    const std::filesystem::path script = std::filesystem::temp_directory_path() / "cupidora-flick-test.jsonl";
    {
        std::ofstream out(script);
        const int xs[] = {150, 250, 350, 450, 550};
        for (int i = 0; i < 5; ++i) {
            out << R"({"frame":)" << 5 + i << R"(,"mouse":{"left":true,"right":false,"x":)" << xs[i]
                << R"(,"y":)" << 1000 - 50 * i << R"(,"wheel":0.0}})"
                << "\n";
        }
        out << R"({"frame":10,"mouse":{"left":false,"right":false,"x":600,"y":780,"wheel":0.0}})"
            << "\n";
    }
    OffscreenApp app(Content::MakeApp(), {"--scene", "SampleInput", "--input", script.string()});
    ASSERT_TRUE(app.booted()) << app.error();
    // The flick is seen in the lift frame's GUI pass and drawn from the next frame on.
    const FrameCapture& frame = DrawFrame(app, 12);
    ASSERT_FALSE(frame.empty());
    const Color32 background = At(frame, 700, 1270);
    // The line runs from the sample four frames before the lift, (250, 950), to (600, 780).
    for (float t : {0.2f, 0.5f, 0.8f}) {
        const int x = static_cast<int>(250 + (600 - 250) * t);
        const int y = static_cast<int>(950 + (780 - 950) * t);
        int brightest = 0;
        for (int dy = -2; dy <= 2; ++dy)
            brightest = std::max(brightest, static_cast<int>(At(frame, x, y + dy).g));
        EXPECT_GT(brightest, 200) << "line at " << x << "," << y;
    }
    // Off the line: the backdrop.
    EXPECT_LT(Difference(At(frame, 425, 1000), background), 10);
    // The text covers the top-left corner with light glyphs.
    int lit = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) lit += At(frame, x, y).g > 180 ? 1 : 0;
    }
    EXPECT_GT(lit, 300);
    std::filesystem::remove(script);
}

}  // namespace
}  // namespace Cupidora
