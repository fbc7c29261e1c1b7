#include "content/CupidoraApp.h"
#include "platform/core/Time.h"
#include "support/OffscreenApp.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace BaseSample {
namespace {

using Platform::Color32;
using Platform::FrameCapture;
using Platform::OffscreenApp;

Color32 At(const FrameCapture& frame, int x, int yFromTop) {
    return frame.At(x, frame.height - 1 - yFromTop);
}

// How far a pixel is from a colour given in 0 to 255.
int Distance(Color32 p, int r, int g, int b) {
    return std::abs(p.r - r) + std::abs(p.g - g) + std::abs(p.b - b);
}

void Mouse(std::ofstream& out, int frame, bool left, int x, int y) {
    out << R"({"frame":)" << frame << R"(,"mouse":{"left":)" << (left ? "true" : "false")
        << R"(,"right":false,"x":)" << x << R"(,"y":)" << y << R"(,"wheel":0.0}})"
        << "\n";
}

// A flick to the left moves the row one banner on; then, in drag mode, a slow drag of 280 pixels
// is released between banners 2 and 3 and the row snaps to banner 2.
TEST(OffscreenBannerScroll, AFlickMovesTheRowAndADragSnapsIt) {
    TestSupport::ScratchDir dir;
    const std::string script = dir.File("input.jsonl");
    {
        std::ofstream out(script);
        for (int i = 0; i < 5; ++i) Mouse(out, 5 + i, true, 500 - 50 * i, 520);
        Mouse(out, 10, false, 300, 520);
        Mouse(out, 40, true, 360, 760);  // the toggle: drag mode
        Mouse(out, 41, false, 360, 760);
        for (int i = 0; i <= 14; ++i) Mouse(out, 50 + i, true, 500 - 20 * i, 520);
        Mouse(out, 75, false, 220, 520);
    }
    OffscreenApp app(Cupidora::Content::MakeApp(),
                     {"--scene", "SampleBannerScroll", "--screen", "720x1280", "--input", script});
    ASSERT_TRUE(app.booted()) << app.error();
    while (Platform::Time::frameCount() < 29) app.engine().Step();
    const FrameCapture& flicked = app.DrawFrame();
    ASSERT_FALSE(flicked.empty());
    // Banner 1 (orange) in the middle, banner 0 (red) to its left, banner 2 (green) to its right.
    EXPECT_LT(Distance(At(flicked, 360, 410), 250, 168, 64), 12);
    EXPECT_LT(Distance(At(flicked, 165, 410), 242, 92, 107), 12);
    EXPECT_LT(Distance(At(flicked, 555, 410), 102, 199, 107), 12);
    while (Platform::Time::frameCount() < 99) app.engine().Step();
    const FrameCapture& dragged = app.DrawFrame();
    ASSERT_FALSE(dragged.empty());
    EXPECT_LT(Distance(At(dragged, 360, 410), 102, 199, 107), 12);  // banner 2 in the middle
    EXPECT_LT(Distance(At(dragged, 555, 410), 77, 158, 235), 12);   // banner 3 beside it
    EXPECT_EQ(app.Errors(), "");
}

}  // namespace
}  // namespace BaseSample
