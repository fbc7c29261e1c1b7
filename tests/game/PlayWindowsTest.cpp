/*
 * Checks the ready, time-out and clear windows and the heart gauge in a running game scene, mainly
 * when a tap counts and when it is dropped or held back. Taps go in as mouse or touch input and
 * pass through the real click handling. Their effect is then read from the window's
 * m_routineDestroy, from the fader and from the number of scene loads in the trace. Timing matters
 * throughout: a tap takes two frames, and a window ignores taps until isEndAnimation is set.
 */
#include "PlayDriver.h"

#include "game/GameClearWindow.h"
#include "game/TimeoutWindow.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/PointerClickTrigger.h"
#include "platform/ui/RectTransform.h"
#include "services/FadeManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Cupidora {
namespace {

using Sequence = GameManager::Sequence;
using Testing::PlayDriver;

TEST(PlayWindows, TheTimeoutWindowTakesATapOnlyAfterItsOpeningAndOnlyOnce) {
    PlayDriver play;
    play.ToGame();
    // An empty clock is enough to bring the time-out in the next frame, without playing through
    // the forty seconds.
    play.game().m_time = 0.0f;
    play.app.Step();
    ASSERT_EQ(play.sequence(), Sequence::Timeout);
    play.app.Step();
    Platform::SceneObject* window = Platform::SceneObject::Find("TimeoutCanvas");
    ASSERT_NE(window, nullptr);
    auto* timeout = window->GetComponent<TimeoutWindow>();
    ASSERT_NE(timeout, nullptr);
    // Opening: the window fades in and its panel pops in.
    const auto* group = window->GetComponent<Platform::CanvasGroup>();
    const Platform::Transform* panel = window->transform().Find("SafeArea/Panel");
    ASSERT_NE(panel, nullptr);
    play.app.StepSeconds(0.1);
    EXPECT_LT(group->alpha, 1.0f);
    EXPECT_LT(panel->localScale().x, 1.0f);
    // This falls about 0.1 s into the opening and must leave no trace: no routine is started, no
    // fade begins, and the tap is not remembered for later.
    play.Tap({100.0f, 100.0f});
    EXPECT_FALSE(timeout->isEndAnimation);
    EXPECT_FALSE(timeout->m_routineDestroy.has_value());
    EXPECT_FALSE(BaseSystem::FadeManager::instance()->IsFading());

    play.app.StepSeconds(0.5);
    EXPECT_TRUE(timeout->isEndAnimation);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_FLOAT_EQ(panel->localScale().x, 1.0f);
    // Taken before the accepted tap, so that the final count shows how many loads the two taps
    // caused together: exactly one.
    const int32_t loads = play.app.CountTrace(R"("type":"scene")");
    play.Tap({600.0f, 1200.0f});
    EXPECT_TRUE(BaseSystem::FadeManager::instance()->IsFading());
    play.Tap({300.0f, 300.0f});  // during the fade
    play.app.StepSeconds(1.0);
    EXPECT_EQ(play.app.CountTrace(R"("type":"scene")"), loads + 1);
    EXPECT_EQ(Platform::SceneManager::ActiveSceneName(), "Game");
    // The reload starts the play over, so the manager is fetched anew here, and the window
    // pointers from before the load are not used again.
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_NE(GameManager::Instance()->GetCurrentSequence(), Sequence::Timeout);
}

// The clear window opens while the hearts still rise: a tap then would reload the scene before the
// play's end is reported, so the window keeps it and acts on it once the play is over. A tap during
// the opening animation still does nothing.
TEST(PlayWindows, TheGameClearWindowKeepsATapUntilThePlayIsOver) {
    PlayDriver play;
    play.ToGame();
    play.DragToPointer(play.suitor(static_cast<size_t>(play.roster().female()->maleId())), 0.0f);
    ASSERT_EQ(play.sequence(), Sequence::Check);
    GameClearWindow* window = nullptr;
    // The window appears only late in the check, so it is looked up after every frame, for at most
    // 20 seconds (1200 frames).
    for (int i = 0; i < 60 * 20 && window == nullptr; ++i) {
        play.app.Step();
        if (Platform::SceneObject* object = Platform::SceneObject::Find("GameClearCanvas"))
            window = object->GetComponent<GameClearWindow>();
    }
    ASSERT_NE(window, nullptr);
    play.Tap({360.0f, 640.0f});
    ASSERT_FALSE(window->isEndAnimation) << "the tap should fall in the opening";
    for (int i = 0; i < 60 && !window->isEndAnimation; ++i) play.app.Step();
    ASSERT_TRUE(window->isEndAnimation);
    // One more frame after the opening gives the window a chance to act on a kept tap; without it,
    // the next check could pass too early.
    play.app.Step();
    EXPECT_FALSE(window->m_routineDestroy.has_value()) << "a tap in the opening is not kept";

    // The following tap proves something only while the check still runs. If the window's opening
    // outlasted the hearts, the tap would be acted on at once and the test would no longer cover
    // the waiting.
    ASSERT_EQ(play.sequence(), Sequence::Check) << "the hearts should still be rising";
    play.Tap({360.0f, 640.0f});
    EXPECT_FALSE(window->m_routineDestroy.has_value());
    EXPECT_FALSE(BaseSystem::FadeManager::instance()->IsFading());

    play.StepUntil(Sequence::Result, 10.0);
    ASSERT_EQ(play.sequence(), Sequence::Result);
    EXPECT_EQ(play.app.CountTrace(R"("event":"game_finished")"), 1);
    // Read after the play's end has been reported but before the kept tap acts, so the load it
    // brings is the only one counted.
    const int32_t loads = play.app.CountTrace(R"("type":"scene")");
    play.app.Step();
    EXPECT_TRUE(window->m_routineDestroy.has_value()) << "the kept tap acts once the play is over";
    EXPECT_TRUE(BaseSystem::FadeManager::instance()->IsFading());
    play.app.StepSeconds(1.0);
    EXPECT_EQ(play.app.CountTrace(R"("type":"scene")"), loads + 1);
}

TEST(PlayWindows, AScriptedTouchTapOnTheReadyWindowIsHandledOnceOnEveryPlatform) {
    // On a desktop the scripted finger also drives the mouse; the window must hear it once.
    for (const char* platform : {"desktop", "android", "ios"}) {
        // The platform arguments are appended to the driver's usual scene and seed, so all three
        // runs play the same game and differ only in their platform.
        PlayDriver play({"--platform", platform});
        play.ToReady();
        play.app.StepSeconds(0.6);  // the fader's overlay takes taps while it fades in
        Platform::SceneObject* area = Platform::SceneObject::Find("ReadyCanvas/TapArea");
        ASSERT_NE(area, nullptr) << platform;
        int taps = 0;
        // This listener sits on the same trigger the window uses, so it counts clicks even when a
        // second one would no longer change the sequence.
        area->GetComponent<Platform::PointerClickTrigger>()->AddListener([&taps] { ++taps; });
        ASSERT_TRUE(play.app.Inject(R"({"touch":{"finger":0,"phase":"began","x":360,"y":640}})"));
        play.app.Step();
        ASSERT_TRUE(play.app.Inject(R"({"touch":{"finger":0,"phase":"ended","x":360,"y":640}})"));
        // The second frame leaves room for a duplicate click that arrives one frame after the
        // release.
        play.app.Step(2);
        EXPECT_EQ(taps, 1) << platform;
        EXPECT_EQ(play.sequence(), Sequence::Game) << platform;
    }
}

TEST(PlayWindows, TheReadyTextBlinksWithATwoSecondPeriod) {
    PlayDriver play;
    play.ToReady();
    Platform::SceneObject* tap = Platform::SceneObject::Find("ReadyCanvas/SafeArea/Panel/Tap");
    ASSERT_NE(tap, nullptr);
    const auto* label = tap->GetComponent<Platform::TextLabel>();
    // Sampled at game times where the blink is clear, half and opaque.
    for (int i = 0; i < 240; ++i) {
        play.app.Step();
        const float t = Platform::Time::time();
        // The phase comes from the game time, not from the moment the window opened. At t = 0.5
        // the sine is 1 and the text opaque, at t = 1 it is half clear, and at t = 1.5 it is fully
        // clear. The 240 frames span 4 seconds, which is two periods.
        const float expected = (std::sin(6.2831855f * t / 2.0f) + 1.0f) * 0.5f;
        ASSERT_NEAR(label->color.a, expected, 1e-4f) << t;
    }
}

TEST(PlayWindows, TheGaugeFillsByTheChangeItWasGiven) {
    PlayDriver play;
    play.ToGame();
    HeartMater& gauge = *play.game().m_heartMater.get();
    EXPECT_FLOAT_EQ(gauge.m_image->fillAmount(), 0.0f);
    gauge.ChageValue(0.4f);
    play.app.StepSeconds(0.25);
    EXPECT_NEAR(gauge.m_image->fillAmount(), 0.2f, 0.01f);
    // A change takes half a second and may be interrupted. This one starts from the 0.2 reached so
    // far and heads for 0.8 as a final value, not as an addition, so halfway it stands at 0.2 +
    // 0.6 / 2 = 0.5.
    gauge.ChageValue(0.8f);
    play.app.StepSeconds(0.25);
    EXPECT_NEAR(gauge.m_image->fillAmount(), 0.5f, 0.02f);
    // Together with the 0.25 s before, this passes the half second, so the fill must rest exactly
    // on its target and the routine handle must be empty again.
    play.app.StepSeconds(0.3);
    EXPECT_FLOAT_EQ(gauge.m_image->fillAmount(), 0.8f);
    EXPECT_FALSE(gauge.RoutineChangeValue.has_value());
}

}  // namespace
}  // namespace Cupidora
