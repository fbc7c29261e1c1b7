/*
 * Steps the screen fade frame by frame and compares the alpha of its overlay image with worked-out
 * values. FadeIn goes from covered to clear and FadeOut from clear to covered; both set their
 * first value in the call itself and move on with each app step. The tests also cover stopping,
 * resetting, a paused game, lost focus, a scene load and a coroutine that waits for a fade. The
 * overlay is enabled while a fade runs or the screen stays covered, and disabled once it is clear.
 */
#include "app/SystemManager.h"
#include "content/CupidoraApp.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/harness/HeadlessApp.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "services/FadeManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace BaseSystem {
namespace {

using Platform::Color;
using Platform::HeadlessApp;

// Frames of 0.1 s keep the fade arithmetic exact enough to compare alphas frame by frame.
class Fader : public ::testing::Test {
protected:
    HeadlessApp app{Cupidora::Content::MakeApp(), {"--scene", "Empty", "--dt", "0.1"}};
    FadeManager* fader = nullptr;

    void SetUp() override {
        ASSERT_TRUE(app.booted()) << app.error();
        fader = FadeManager::instance();
        ASSERT_NE(fader, nullptr);
        // One step before the test begins, so a fade started by a test is not measured across the
        // boot frame.
        app.Step();
    }
    [[nodiscard]] Platform::Image& overlay() const { return *fader->m_fadeImage.get(); }
    // The alpha the overlay shows at the end of each of the next frames.
    std::vector<float> AlphasOver(int frames) {
        std::vector<float> alphas;
        for (int i = 0; i < frames; ++i) {
            app.Step();
            alphas.push_back(overlay().color.a);
        }
        return alphas;
    }
};

void ExpectAlphas(const std::vector<float>& actual, const std::vector<float>& expected) {
    // The sizes must agree before the loop, which indexes both lists by the length of the first.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "frame " << i;
}

TEST_F(Fader, StartsClearWithAStretchedOverlayOnTheSystemCanvas) {
    EXPECT_EQ(overlay().gameObject().name(), "Fade");
    EXPECT_EQ(overlay().transform().parent(), &SystemManager::systemCanvas()->transform());
    EXPECT_EQ(overlay().rectTransform().anchorMin, (Platform::Vector2{0, 0}));
    EXPECT_EQ(overlay().rectTransform().anchorMax, (Platform::Vector2{1, 1}));
    EXPECT_EQ(overlay().sprite, nullptr);
    EXPECT_FALSE(overlay().enabled());
    EXPECT_FALSE(fader->IsDisp());
    EXPECT_FALSE(fader->IsFading());
    EXPECT_EQ(fader->fadeColor(), (Color{0, 0, 0, 0}));
}

TEST_F(Fader, FadeInJumpsToCoveredThenClearsOverItsTime) {
    fader->FadeIn(0.3f);
    EXPECT_TRUE(fader->IsFading());
    EXPECT_TRUE(overlay().enabled());
    EXPECT_FLOAT_EQ(overlay().color.a, 1.0f);
    // Frames show the alpha at the elapsed time before their own increment; the end is set on
    // the first step that finds the whole time gone.
    ExpectAlphas(AlphasOver(3), {2.0f / 3.0f, 1.0f / 3.0f, 0.0f});
    EXPECT_FALSE(fader->IsFading());
    EXPECT_FALSE(overlay().enabled());
}

TEST_F(Fader, FadeOutKeepsOnlyTheColoursRgbAndEndsCovered) {
    // The colour's own alpha of 0.5 is ignored: the fade starts at 0, passes 0.5 halfway through
    // its 0.2 s, and ends at 1.
    fader->FadeOut(Color{1.0f, 0.5f, 0.25f, 0.5f}, 0.2f);
    EXPECT_FLOAT_EQ(overlay().color.a, 0.0f);
    ExpectAlphas(AlphasOver(2), {0.5f, 1.0f});
    EXPECT_EQ(fader->fadeColor(), (Color{1.0f, 0.5f, 0.25f, 1.0f}));
    EXPECT_TRUE(overlay().enabled());
    EXPECT_FALSE(fader->IsFading());
    EXPECT_TRUE(fader->IsDisp());
}

TEST_F(Fader, ZeroOrNegativeTimeEndsInTheFirstStep) {
    // No app step runs in this loop. With no time to spend, each call reaches its end value before
    // it returns, and a negative time acts like zero.
    for (float time : {0.0f, -1.0f}) {
        fader->FadeOut(time);
        EXPECT_FLOAT_EQ(overlay().color.a, 1.0f);
        EXPECT_TRUE(overlay().enabled());
        EXPECT_FALSE(fader->IsFading());
        fader->FadeIn(time);
        EXPECT_FLOAT_EQ(overlay().color.a, 0.0f);
        EXPECT_FALSE(overlay().enabled());
        EXPECT_FALSE(fader->IsFading());
    }
}

TEST_F(Fader, ANewFadeStopsTheOldOneAndStartsFromItsOwnValue) {
    fader->FadeOut(1.0f);
    app.Step(3);
    // The first fade is about three tenths covered by now, yet the new one starts from 0 instead
    // of carrying on from there.
    fader->FadeOut(1.0f);
    EXPECT_FLOAT_EQ(overlay().color.a, 0.0f);
    app.Step(2);
    fader->Stop();
    EXPECT_FALSE(fader->IsFading());
    // Stop freezes the overlay partly covered, so it still counts as displayed though no fade is
    // running. Reset is what clears it.
    EXPECT_TRUE(fader->IsDisp());
    const float held = overlay().color.a;
    app.Step(5);
    EXPECT_FLOAT_EQ(overlay().color.a, held);
    fader->Reset();
    EXPECT_FALSE(fader->IsDisp());
    EXPECT_FALSE(overlay().enabled());
}

TEST_F(Fader, RunsOnRealTimeWhenTheGameIsPaused) {
    // A scale of 0 stops game time, so only a fade that counts real time can finish in these five
    // frames of 0.1 s. The scale is a static setting and is put back at the end.
    Platform::Time::timeScale(0.0f);
    fader->FadeOut(0.5f);
    app.Step(5);
    EXPECT_FALSE(fader->IsFading());
    EXPECT_FLOAT_EQ(overlay().color.a, 1.0f);
    Platform::Time::timeScale(1.0f);
}

TEST_F(Fader, StandsStillWhileTheAppHasNoFocusAndGoesOnWhenItReturns) {
    fader->FadeIn(0.4f);
    ExpectAlphas(AlphasOver(1), {0.75f});
    app.Inject(R"({"focus":false})");
    // The frame that takes in the focus loss still moves the fade from 0.75 to 0.5; the four after
    // it hold that value.
    ExpectAlphas(AlphasOver(5), {0.5f, 0.5f, 0.5f, 0.5f, 0.5f});
    EXPECT_TRUE(fader->IsFading());
    app.Inject(R"({"focus":true})");
    // The first frame after the return repeats 0.5, so the time away is not made up in a jump. The
    // last two steps then clear the screen.
    ExpectAlphas(AlphasOver(3), {0.5f, 0.25f, 0.0f});
    EXPECT_FALSE(fader->IsFading());
}

TEST_F(Fader, CoverSurvivesASceneLoad) {
    fader->FadeOut(0.0f);
    ASSERT_TRUE(app.LoadScene("Empty"));
    app.Step();
    // The same manager must survive the load, or the cover would vanish between two scenes.
    EXPECT_EQ(FadeManager::instance(), fader);
    EXPECT_TRUE(fader->IsDisp());
    EXPECT_TRUE(overlay().enabled());
}

// Waits for a fade out the way a scene loader does, and notes when the wait is over.
class FadeWaiter : public Platform::Component {
public:
    // Negative until the wait is over, so the test can tell a fade that never finished from one
    // that did.
    double finishedAtRealTime = -1.0;
    void Start() override { StartRoutine(Wait()); }
    Platform::Routine Wait() {
        co_await FadeManager::instance()->Co_FadeOut(Color{0, 0, 0, 1}, 0.5f);
        finishedAtRealTime = Platform::Time::realtimeAsDouble();
    }
};

TEST_F(Fader, WaitingForAFadeOutTakesAtLeastItsTime) {
    const double started = Platform::Time::realtimeAsDouble();
    auto& waiter = Platform::SceneObject::Create("waiter").AddComponent<FadeWaiter>();
    // Ten frames of 0.1 s leave ample room for the 0.5 s fade. The check below allows 1e-6 s for
    // rounding in the sums.
    app.Step(10);
    ASSERT_GE(waiter.finishedAtRealTime, 0.0);
    EXPECT_GE(waiter.finishedAtRealTime - started, 0.5 - 1e-6);
    EXPECT_FLOAT_EQ(overlay().color.a, 1.0f);
    EXPECT_TRUE(overlay().enabled());
}

}  // namespace
}  // namespace BaseSystem
