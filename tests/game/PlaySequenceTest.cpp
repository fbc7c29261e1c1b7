/*
 * Drives the play from Load through Ready and Game to the clock's time-out, and checks the scene
 * after chosen frames. Most tests boot a fresh game scene through PlayDriver and get past the
 * ready window by a tap; the demo scene's test builds its own app. Where waiting would be slow or
 * inexact, a test writes the clock, the balloon timer or the sequence straight into GameManager
 * and then steps, since a written value shows its effect only once a frame has run. Results are
 * read from the live objects and from counts of trace lines.
 */
#include "PlayDriver.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/TextLabel.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Cupidora {
namespace {

using Sequence = GameManager::Sequence;
using Testing::PlayDriver;

// Loading takes two frames: after the first the roster is still empty and the sequence is Load,
// after the second all twelve suitors stand and it is Ready.
TEST(PlaySequence, LoadSpawnsTwelveSuitorsOnTheGridAndTheHeroineTakesOneList) {
    PlayDriver play;
    ASSERT_TRUE(play.app.booted()) << play.app.error();
    play.app.Step();
    EXPECT_EQ(play.sequence(), Sequence::Load);
    EXPECT_TRUE(play.roster().maleList().empty());
    play.app.Step();
    EXPECT_EQ(play.sequence(), Sequence::Ready);
    const auto& suitors = play.roster().maleList();
    ASSERT_EQ(suitors.size(), 12u);
    for (size_t i = 0; i < suitors.size(); ++i) {
        const Male& male = *suitors[i].get();
        EXPECT_EQ(male.maleId(), static_cast<int32_t>(i));
        // Six suitors to a row, with the back row shifted one unit to the right. Suitor 7, for
        // example, has row 1 and column 1, so he stands at x = 2 * 1 + 1 = 3 and z = 2 * 1 + 5 =
        // 7.
        const int row = static_cast<int>(i) / 6;
        const int column = static_cast<int>(i) % 6;
        const Platform::Vector3 p = male.transform().localPosition();
        EXPECT_FLOAT_EQ(p.x, static_cast<float>(2 * column + row)) << i;
        EXPECT_FLOAT_EQ(p.y, -4.5f) << i;
        EXPECT_FLOAT_EQ(p.z, static_cast<float>(2 * row + 5)) << i;
        ASSERT_EQ(male.hobbyList().size(), 3u);
        // A sorted copy puts equal hobbies side by side for adjacent_find and makes front and back
        // the smallest and largest id; the suitor's own order stays as it was.
        std::vector<int32_t> sorted = male.hobbyList();
        std::sort(sorted.begin(), sorted.end());
        EXPECT_TRUE(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end()) << "distinct hobbies";
        EXPECT_GE(sorted.front(), 0);
        EXPECT_LT(sorted.back(), 10);
    }
    const Female* heroine = play.roster().female();
    ASSERT_NE(heroine, nullptr);
    EXPECT_EQ(play.game().stageTableFemale()->female(), heroine);
    // Compares addresses, not contents: the heroine must refer to the very list of the suitor
    // whose id she holds, so a copy with equal hobbies would fail here.
    EXPECT_EQ(&heroine->hobbyList(), &play.suitor(static_cast<size_t>(heroine->maleId())).hobbyList());
    EXPECT_EQ(play.app.CountTrace(R"("type":"cast")"), 1);
    EXPECT_EQ(play.app.CountTrace(R"("event":"game_started")"), 1);
}

TEST(PlaySequence, TheClockShowsFortyInReadyCountsDownInGameAndStopsInCheck) {
    PlayDriver play;
    play.ToReady();
    play.app.StepSeconds(1.0);
    const auto* label = play.game().m_timeText.get();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->gameObject().activeSelf());
    EXPECT_EQ(label->text(), "00:40");
    play.Tap({360.0f, 900.0f});
    EXPECT_EQ(play.sequence(), Sequence::Game);
    // About 38.5 seconds are left after this, and the label reads 00:38: it drops the fraction
    // instead of rounding.
    play.app.StepSeconds(1.5);
    EXPECT_EQ(label->text(), "00:38");
    play.game().m_time = 12.3f;
    // Only the sequence is switched, with no suitor dropped, so what is tested is that the clock
    // keeps its value outside Game while the label still follows it.
    play.game().m_currentSequence = Sequence::Check;
    play.app.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(play.game().m_time, 12.3f);
    EXPECT_EQ(label->text(), "00:12");
}

TEST(PlaySequence, TheClockStopsAtZeroAndTheTimeOutFollowsWithoutAReport) {
    PlayDriver play;
    play.ToGame();
    // Frames of 1.5 seconds from here on.
    Platform::Time::maximumDeltaTime(2.0f);
    // 90 times a frame of 1/60 s gives 1.5 s, which stays below the cap of 2 s set just before;
    // with a lower cap the frame would be cut short.
    Platform::Time::timeScale(90.0f);
    // Less than one frame's worth is left: 0.5 - 1.5 would be -1.0, so a clock that were not held
    // at zero would show up in the next check.
    play.game().m_time = 0.5f;
    play.app.Step();
    EXPECT_FLOAT_EQ(play.game().m_time, 0.0f);
    EXPECT_EQ(play.sequence(), Sequence::Game);
    EXPECT_EQ(play.game().m_timeText->text(), "00:00");
    // The clock reaches zero in one frame and the sequence changes in the next, so the label gets
    // to show 00:00 while the play is still in Game.
    play.app.Step();
    EXPECT_EQ(play.sequence(), Sequence::Timeout);
    EXPECT_EQ(play.CountInstances("TimeoutCanvas"), 1);
    for (const auto& m : play.roster().maleList()) EXPECT_EQ(m->m_currentState, MaleStateEnum::Cray);
    EXPECT_EQ(play.roster().female()->m_currentState, FemaleStateEnum::Cray);
    EXPECT_EQ(play.app.CountTrace(R"("event":"game_finished")"), 0);
}

TEST(PlaySequence, ALongFrameIsCaughtUpOneBalloonTickPerFrame) {
    PlayDriver play;
    play.ToGame();
    // As after a frame of 2.5 seconds: three ticks are owed.
    play.game().m_hobbyChangeTIme = -2.5f;
    const float dt = 1.0f / 60.0f;
    // Each frame takes dt off the timer, and a tick puts one second back. From -2.5 that gives
    // about -1.517, -0.533 and 0.45; the fourth frame owes no tick and only loses dt, which leaves
    // 0.433.
    const float expected[] = {-1.5f - dt, -0.5f - 2 * dt, 0.5f - 3 * dt, 0.5f - 4 * dt};
    for (float e : expected) {
        play.app.Step();
        EXPECT_NEAR(play.game().m_hobbyChangeTIme, e, 1e-4f);
    }
}

TEST(PlaySequence, TheReadyTapPutsEveryActorIntoThinkingWithItsBalloonShown) {
    PlayDriver play;
    play.ToGame();
    for (const auto& m : play.roster().maleList()) {
        EXPECT_EQ(m->m_currentState, MaleStateEnum::Thinking);
        EXPECT_TRUE(m->m_balloon->gameObject().activeSelf());
        // The first hobby is out of his cycle.
        EXPECT_EQ(m->m_dispBalloonList.size(), 2u);
    }
    const Female& heroine = *play.roster().female();
    EXPECT_EQ(heroine.m_currentState, FemaleStateEnum::Thinking);
    std::vector<int32_t> shown;
    for (const auto& slot : heroine.m_balloon->m_hobbyIcon) {
        const auto& icons = play.roster().hobbyIcons();
        // A hobby id is an index into the roster's icons, so the position of a slot's sprite in
        // that list gives back the hobby it shows.
        const auto at = std::find(icons.begin(), icons.end(), slot->sprite());
        ASSERT_NE(at, icons.end());
        shown.push_back(static_cast<int32_t>(at - icons.begin()));
    }
    std::vector<int32_t> hers = heroine.hobbyList();
    // Both lists are sorted because the balloon may show her hobbies in another order than her
    // list holds them.
    std::sort(shown.begin(), shown.end());
    std::sort(hers.begin(), hers.end());
    EXPECT_EQ(shown, hers);
}

TEST(PlaySequence, MissingTemplatesAndAMissingPodiumAreErrorsAndThePlayStaysPut) {
    PlayDriver play;
    // These are broken before the first step because the suitors are spawned and the ready window
    // is opened by the frames that follow the boot; later changes would come too late.
    play.roster().m_maleTemplate = "NoSuchSuitor";
    play.game().m_readyCanvas = "NoSuchWindow";
    play.game().m_stageTableMale = nullptr;
    play.app.StepSeconds(1.0);
    EXPECT_TRUE(play.app.LogContains("NoSuchSuitor", Platform::LogLevel::Error));
    EXPECT_TRUE(play.app.LogContains("NoSuchWindow", Platform::LogLevel::Error));
    EXPECT_TRUE(play.app.LogContains("no right podium", Platform::LogLevel::Error));
    EXPECT_TRUE(play.roster().maleList().empty());
    EXPECT_EQ(play.sequence(), Sequence::Ready);
    // A tap finds no window and nothing else to start the play with.
    play.Tap({360.0f, 640.0f});
    EXPECT_EQ(play.sequence(), Sequence::Ready);
}

TEST(PlaySequence, TheDemoSceneRegistersItsFiveSuitorsAndSpawnsNothing) {
    Platform::HeadlessApp app(Content::MakeApp(), {"--scene", "GameDemo"});
    ASSERT_TRUE(app.booted()) << app.error();
    // Counted after the boot, so lines already in the trace by then are not taken for spawns made
    // by the three frames below.
    const int32_t before = app.CountTrace(R"("template":"Male")");
    app.Step(3);
    const auto& suitors = CharacterManager::Instance()->maleList();
    ASSERT_EQ(suitors.size(), 5u);
    for (size_t i = 0; i < suitors.size(); ++i) EXPECT_EQ(suitors[i]->maleId(), static_cast<int32_t>(i));
    EXPECT_EQ(app.CountTrace(R"("template":"Male")"), before);
    EXPECT_NE(CharacterManager::Instance()->female(), nullptr);
}

}  // namespace
}  // namespace Cupidora
