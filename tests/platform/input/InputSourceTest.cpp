// Where an in-process input source sits in the frame, and what an application without one says.

#include "platform/core/Time.h"
#include "platform/harness/HeadlessApp.h"
#include "platform/input/Input.h"
#include "support/FeedFunction.h"
#include "support/Recorder.h"
#include "support/TestApps.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Platform {
namespace {

// The feed and the recorder write into one journal, so the order of its lines is the order of the
// calls within a frame.
TEST(InputSource, IsFedAfterTheFramesEventsAndBeforeAnyComponentUpdates) {
    std::vector<std::string> journal;
    // An eighth is exact in binary, so two steps give exactly 0.125 and 0.25 and the clock can be
    // compared as text.
    HeadlessApp app{TestSupport::BareApp(), {"--dt", "0.125"}};
    ASSERT_TRUE(app.booted()) << app.error();
    auto& recorder = SceneObject::Create("r").AddComponent<TestSupport::Recorder>();
    recorder.journal = &journal;
    recorder.label = "r";
    app.engine().SetInputSource(std::make_unique<TestSupport::FeedFunction>([&journal](Engine&) {
        // The script's touch of this frame is in, and this frame's clock has moved on.
        journal.push_back("feed:touches=" + std::to_string(Input::touchCount()) +
                          ",t=" + std::to_string(Time::timeAsDouble()));
    }));
    // Set for frame 2, so the first feed must see no touch and the second must see one.
    app.Inject(R"({"frame":2,"touch":{"finger":0,"phase":"began","x":5,"y":5}})");
    app.Step(2);
    recorder.journal = nullptr;
    // Other callbacks of the recorder are left out, since only the place of the feed before Update
    // matters here.
    std::vector<std::string> feedsAndUpdates;
    for (const auto& step : journal) {
        if (step.starts_with("feed") || step == "r:Update") feedsAndUpdates.push_back(step);
    }
    EXPECT_EQ(feedsAndUpdates, (std::vector<std::string>{"feed:touches=0,t=0.125000", "r:Update",
                                                         "feed:touches=1,t=0.250000", "r:Update"}));
}

TEST(InputSource, AnAutoplayTheApplicationDoesNotHaveStopsTheBootWithAnError) {
    HeadlessApp app{TestSupport::BareApp(), {"--autoplay", "match"}};
    // The check comes at boot: no Step is needed for the error to appear.
    EXPECT_FALSE(app.booted());
    EXPECT_TRUE(app.LogContains("This application has no autoplay", LogLevel::Error));
}

}  // namespace
}  // namespace Platform
