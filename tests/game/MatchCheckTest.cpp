#include "PlayDriver.h"

#include "game/Female.h"
#include "game/HeartMater.h"
#include "platform/analytics/Analytics.h"
#include "platform/core/Time.h"
#include "support/RecordingAnalyticsSink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace Cupidora {
namespace {

using Sequence = GameManager::Sequence;
using Testing::PlayDriver;
using TestSupport::RecordingAnalyticsSink;

// Plays to the drop of one suitor and follows the gauge through the check.
struct CheckRun {
    std::vector<float> gaugeSteps;  // the gauge value each time a change settles
    std::vector<bool> matches;
    float timeAtDrop = 0.0f;
    Sequence end = Sequence::Check;
    std::shared_ptr<RecordingAnalyticsSink::Reports> reports =
        std::make_shared<RecordingAnalyticsSink::Reports>();
};

// `prepare` may rewrite the suitor's hobbies before the drop.
template <class Prepare>
CheckRun RunCheck(Prepare prepare) {
    CheckRun run;
    PlayDriver play;
    Platform::Analytics::SetSink(std::make_unique<RecordingAnalyticsSink>(run.reports));
    play.ToGame();
    play.app.StepSeconds(0.5);
    Male& chosen = prepare(play);
    play.DragToPointer(chosen, 0.0f);
    EXPECT_EQ(play.sequence(), Sequence::Check);
    run.timeAtDrop = play.game().m_time;
    HeartMater& gauge = *play.game().m_heartMater.get();
    float last = gauge.m_image->fillAmount();
    for (int i = 0; i < 60 * 16 && play.sequence() == Sequence::Check; ++i) {
        play.app.Step();
        const float now = gauge.m_image->fillAmount();
        if (now != last && !gauge.RoutineChangeValue) run.gaugeSteps.push_back(now);
        last = now;
    }
    run.end = play.sequence();
    for (const std::string& line : play.app.trace()) {
        if (line.find(R"("type":"compare")") != std::string::npos)
            run.matches.push_back(line.find(R"("match":true)") != std::string::npos);
    }
    EXPECT_FLOAT_EQ(play.game().m_time, run.timeAtDrop) << "the clock stands still in the check";
    return run;
}

// Another suitor than hers, given her hobbies rewritten by `pattern`: an index into her list, or
// -1 for a hobby she lacks.
Male& OtherSuitorWith(PlayDriver& play, const std::vector<int32_t>& pattern) {
    const Female& heroine = *play.roster().female();
    Male& other = play.suitor(heroine.maleId() == 0 ? 1 : 0);
    const auto& hers = heroine.hobbyList();
    int32_t stranger = 0;
    while (std::find(hers.begin(), hers.end(), stranger) != hers.end()) ++stranger;
    other.m_hobbyList->clear();
    for (const int32_t i : pattern)
        other.m_hobbyList->push_back(i < 0 ? stranger : hers[static_cast<size_t>(i)]);
    return other;
}

TEST(MatchCheck, HerOwnSuitorMatchesAllThreeAndClearsTheGame) {
    const CheckRun run = RunCheck([](PlayDriver& play) -> Male& {
        return play.suitor(static_cast<size_t>(play.roster().female()->maleId()));
    });
    EXPECT_EQ(run.end, Sequence::Result);
    EXPECT_EQ(run.gaugeSteps, (std::vector<float>{0.4f, 0.8f, 1.0f}));
    EXPECT_EQ(run.matches, (std::vector<bool>{true, true, true}));
    ASSERT_EQ(run.reports->size(), 2u);
    EXPECT_TRUE(run.reports->back().levelComplete);
    EXPECT_FLOAT_EQ(run.reports->back().score, run.timeAtDrop);
}

TEST(MatchCheck, HerHobbiesInAnotherOrderStillMatch) {
    const CheckRun run = RunCheck([](PlayDriver& play) -> Male& { return OtherSuitorWith(play, {2, 1, 0}); });
    EXPECT_EQ(run.end, Sequence::Result);
    EXPECT_EQ(run.matches, (std::vector<bool>{true, true, true}));
}

TEST(MatchCheck, TwoSharedHobbiesFillTheGaugeToPointEightThenBlowHimAway) {
    const CheckRun run = RunCheck([](PlayDriver& play) -> Male& {
        return OtherSuitorWith(play, {0, 1, -1});
    });
    EXPECT_EQ(run.end, Sequence::Timeout);
    EXPECT_EQ(run.gaugeSteps, (std::vector<float>{0.4f, 0.8f}));
    EXPECT_EQ(run.matches, (std::vector<bool>{true, true, false}));
    ASSERT_EQ(run.reports->size(), 2u);
    EXPECT_FALSE(run.reports->back().levelComplete);
    EXPECT_FLOAT_EQ(run.reports->back().score, run.timeAtDrop);
}

TEST(MatchCheck, AMismatchFirstStillComparesTheOtherTwo) {
    const CheckRun run = RunCheck([](PlayDriver& play) -> Male& {
        return OtherSuitorWith(play, {-1, 1, 2});
    });
    EXPECT_EQ(run.end, Sequence::Timeout);
    EXPECT_EQ(run.matches, (std::vector<bool>{false, true, true}));
}

// The frames at which the check's steps begin and end, read from the scene after every frame.
struct CheckTimeline {
    int32_t drop = 0;
    int32_t turnEnd = 0;     // the suitor's model faces the heroine
    int32_t slideStart = 0;  // the right podium first moves
    int32_t slideSnap = 0;   // it stands at the target
    int32_t firstCompare = 0;
    int32_t motionEnd = 0;  // the couple stands at the front, or the suitor has flown off
    int32_t window = 0;     // the final window is copied in
};

template <class Prepare>
CheckTimeline RunTimeline(Prepare prepare, bool success) {
    CheckTimeline line;
    PlayDriver play;
    play.ToGame();
    play.app.StepSeconds(0.5);
    Male& chosen = prepare(play);
    const Platform::Handle<Male> suitor(&chosen);
    play.DragToPointer(chosen, 0.0f);
    line.drop = Platform::Time::frameCount();
    StageTable& left = *play.game().stageTableFemale();
    StageTable& right = *play.game().stageTableMale();
    const float startX = right.transform().localPosition().x;
    const float targetX = -left.transform().localPosition().x;
    const std::string window = success ? play.game().m_gameclearCanvas : play.game().m_timeoutCanvas;
    const auto mark = [](int32_t& at, bool now) {
        if (at == 0 && now) at = Platform::Time::frameCount();
    };
    Platform::Vector3 leftAt = left.transform().localPosition();
    // A few frames past the window, to see that the glide has really stopped.
    for (int i = 0; i < 60 * 16 && (line.window == 0 || Platform::Time::frameCount() < line.window + 10);
         ++i) {
        play.app.Step();
        if (const Male* m = suitor.get(); m != nullptr && m->character() != nullptr) {
            const float yaw = m->character()->transform().localEulerAngles().y;
            mark(line.turnEnd,
                 std::fabs(std::remainder(yaw - (play.roster().turnAngle() - 90.0f), 360.0f)) < 0.01f);
            mark(line.motionEnd, !success && m->transform().localPosition().x >= 4.0f);
        }
        const float x = right.transform().localPosition().x;
        mark(line.slideStart, x < startX);
        mark(line.slideSnap, x <= targetX);
        // The glide ends on the last frame the heroine's podium moves.
        const Platform::Vector3 l = left.transform().localPosition();
        if (success && (l.x != leftAt.x || l.y != leftAt.y || l.z != leftAt.z))
            line.motionEnd = Platform::Time::frameCount();
        leftAt = l;
        mark(line.firstCompare, play.app.CountTrace(R"("type":"compare")") > 0);
        mark(line.window, play.CountInstances(window) > 0);
    }
    return line;
}

TEST(MatchCheck, EachStepBeginsInTheFrameThePreviousOneEnds) {
    struct Case {
        const char* name;
        bool success;
    };
    for (const Case c : {Case{"her own suitor", true}, Case{"a stranger", false}}) {
        const CheckTimeline t = RunTimeline(
            [&](PlayDriver& play) -> Male& {
                return c.success ? play.suitor(static_cast<size_t>(play.roster().female()->maleId()))
                                 : OtherSuitorWith(play, {-1, -1, -1});
            },
            c.success);
        ASSERT_GT(t.turnEnd, t.drop) << c.name;
        ASSERT_GT(t.motionEnd, 0) << c.name;
        // The slide moves on the frame after the turn's last; her first hobby shows in the frame
        // the podium snaps, so it is scored half a second (30 frames) later.
        EXPECT_EQ(t.slideStart, t.turnEnd + 1) << c.name;
        EXPECT_GT(t.slideSnap, t.slideStart) << c.name;
        EXPECT_EQ(t.firstCompare, t.slideSnap + 30) << c.name;
        // The final window opens in the frame the glide or the blow-away ends.
        EXPECT_EQ(t.window, t.motionEnd) << c.name;
    }
}

TEST(MatchCheck, FewerThanThreeHobbyIconsIsAnErrorAndThePlayStillRuns) {
    PlayDriver play;
    auto& icons = play.roster().m_hobbyIcons;
    icons.resize(2);
    play.ToGame();
    EXPECT_TRUE(play.app.LogContains("fewer than the 3 hobbies", Platform::LogLevel::Error));
    for (const auto& m : play.roster().maleList()) EXPECT_EQ(m->hobbyList().size(), 2u);
    play.app.StepSeconds(2.0);
    EXPECT_EQ(play.sequence(), Sequence::Game);
}

}  // namespace
}  // namespace Cupidora
