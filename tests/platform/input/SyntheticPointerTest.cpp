// A synthetic pointer reaches the game the way a device's finger or mouse does: through the
// engine's input state into the input manager's finger records.

#include "content/CupidoraApp.h"
#include "input/InputManager.h"
#include "platform/core/Time.h"
#include "platform/harness/HeadlessApp.h"
#include "platform/input/SyntheticPointer.h"
#include "support/FeedFunction.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Platform {
namespace {

// Press, move, hold, release on frames 2 to 5 of the feed, as engine pixels.
void PressMoveHoldRelease(SyntheticPointer& pointer, int32_t frame) {
    // Frame 4 has no call, which makes it the hold; the finger stays where frame 3 left it.
    if (frame == 2) pointer.Press({100, 200});
    if (frame == 3) pointer.MoveTo({130, 190});
    // Release takes no position, so the finger is expected to end at the last one, 130,190.
    if (frame == 5) pointer.Release();
}

TEST(SyntheticPointer, ReachesFingerZeroOnAPhoneAndTheMouseOnADesktop) {
    for (const char* platform : {"android", "desktop"}) {
        SCOPED_TRACE(platform);
        HeadlessApp app{Cupidora::Content::MakeApp(), {"--scene", "Empty", "--platform", platform}};
        ASSERT_TRUE(app.booted()) << app.error();
        // The argument picks touch or mouse and must suit the platform; the last check of the loop
        // confirms that.
        auto pointer = std::make_shared<SyntheticPointer>(std::string(platform) == "android");
        // The feed takes its own share of the pointer, because the app is declared first and so is
        // destroyed after the local one.
        app.engine().SetInputSource(std::make_unique<TestSupport::FeedFunction>(
            [pointer](Engine&) { PressMoveHoldRelease(*pointer, Time::frameCount()); }));
        auto* input = BaseSystem::InputManager::instance();
        ASSERT_NE(input, nullptr);
        std::vector<std::string> seen;
        for (int frame = 1; frame <= 6; ++frame) {
            app.Step();
            const BaseSystem::TouchInfo* info = input->GetTouchInfo(0);
            // No record of finger 0 is expected on frame 1, before the press, and on frame 6,
            // after the release.
            if (info == nullptr) {
                seen.push_back("none");
                continue;
            }
            // A state outside these three becomes a question mark, so it shows up in the failed
            // comparison instead of being lost.
            const char* state = info->IsBegan()   ? "began"
                                : info->IsMoved() ? "moved"
                                : info->IsEnded() ? "ended"
                                                  : "?";
            // The cast drops fractions; the positions fed in are whole pixels.
            seen.push_back(std::string(state) + "@" +
                           std::to_string(static_cast<int>(info->nativePosition().x)) + "," +
                           std::to_string(static_cast<int>(info->nativePosition().y)));
        }
        // The framework's records know no resting state: a held finger reads as moved.
        EXPECT_EQ(seen, (std::vector<std::string>{"none", "began@100,200", "moved@130,190", "moved@130,190",
                                                  "ended@130,190", "none"}));
        EXPECT_EQ(pointer->touch(), Input::touchSupported())
            << "touches exactly where the platform reads them";
    }
}

TEST(SyntheticPointer, AMoveOrReleaseWithoutAPressReportsNoFinger) {
    HeadlessApp app{Cupidora::Content::MakeApp(), {"--scene", "Empty", "--platform", "ios"}};
    ASSERT_TRUE(app.booted()) << app.error();
    SyntheticPointer pointer(true);
    app.engine().SetInputSource(std::make_unique<TestSupport::FeedFunction>([&pointer](Engine&) {
        // No frame check here: both calls are repeated on each of the two steps, so neither a
        // first nor a second try may create a finger.
        pointer.MoveTo({10, 10});
        pointer.Release();
    }));
    app.Step(2);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(pointer.down());
}

}  // namespace
}  // namespace Platform
