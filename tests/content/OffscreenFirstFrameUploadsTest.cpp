// A scene's first frame makes its texture uploads before it draws anything. A software GL takes
// an upload into a texture (an atlas page) that the frame has already drawn from only once those
// draws are done, so an upload between draws waits for the frame drawn so far; the boot's first
// frame, made ready only after it is out, showed this as a wait of several milliseconds. What the
// frame does not show (the logo's art, faded out at first) is not sent with it.
#include "content/CupidoraApp.h"
#include "platform/core/Engine.h"
#include "support/GlCallCounter.h"
#include "support/OffscreenApp.h"

#include <gtest/gtest.h>

#include <string>

namespace Cupidora {
namespace {

class OffscreenFirstFrame : public testing::TestWithParam<const char*> {};

TEST_P(OffscreenFirstFrame, UploadsItsTexturesBeforeItsFirstDraw) {
    Platform::OffscreenApp app(Content::MakeApp(), {"--scene", GetParam(), "--seed", "7", "--screen", "180x320", "--frames", "1"});
    ASSERT_TRUE(app.booted()) << app.error();
    TestSupport::GlCallCounter counter;
    // The run's only frame: the scene is not made ready after it, so the counts are the frame's.
    app.engine().Step();
    ASSERT_GT(counter.draws(), 0);
    ASSERT_GT(counter.calls("glTexImage2D") + counter.calls("glTexSubImage2D"), 0) << "nothing to make ready";
    EXPECT_EQ(counter.uploadsAfterFirstDraw(), 0) << counter.Summary();
}

TEST(OffscreenFirstFrame, ImagesStillFadedOutAreNotSentWithIt) {
    Platform::OffscreenApp app(Content::MakeApp(), {"--scene", "Logo", "--screen", "180x320", "--frames", "1"});
    ASSERT_TRUE(app.booted()) << app.error();
    TestSupport::GlCallCounter counter;
    app.engine().Step();
    EXPECT_EQ(counter.calls("glTexSubImage2D"), 0) << counter.Summary();
}

INSTANTIATE_TEST_SUITE_P(Scenes, OffscreenFirstFrame, testing::Values("Game", "Catalogue", "ActorCloseUp"),
                         [](const testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

}  // namespace
}  // namespace Cupidora
