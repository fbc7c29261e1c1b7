// The match check: from the drop of a suitor on the right podium to the end of the play.
#include "game/CharacterManager.h"
#include "game/Female.h"
#include "game/GameManager.h"
#include "game/Male.h"
#include "game/SoundManager.h"
#include "platform/analytics/Analytics.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/math/Vector3.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <array>

namespace Cupidora {

using Platform::SceneObject;
using Platform::Vector3;

namespace {

void PlaySound(SoundManager::SoundIndex index) {
    if (SoundManager* sound = SoundManager::Instance()) sound->Play(index);
}

}  // namespace

// Runs the whole check in order: the pair turns, the right podium slides in, the hobbies are
// compared round by round, then comes the clear or the rejection. After the waits the handles are
// tested again before the actors are used. A return before the end leaves m_checkRoutine set, so
// UpdateCheck does not start the check a second time.
Platform::Routine GameManager::CoCheck() {
    CharacterManager* roster = CharacterManager::Instance();
    StageTable* left = stageTableFemale();
    StageTable* right = stageTableMale();
    Female* heroine = left != nullptr ? left->female() : nullptr;
    Male* suitor = right != nullptr ? right->male() : nullptr;
    if (roster == nullptr || heroine == nullptr || suitor == nullptr) {
        // Without the pair there is nothing to check; the play stays where it is.
        Platform::Log::Error("GameManager: the check needs the roster, the heroine and the dropped suitor");
        co_return;
    }
    // Held by handle: a scene reload may take them while the routine waits.
    Platform::Handle<Female> heroineRef(heroine);
    Platform::Handle<Male> suitorRef(suitor);

    roster->SetCheck();
    co_await Platform::NextFrame();

    co_await CoTurn(heroine->character(), suitor->character());
    // The target mirrors the left podium: from its loading place at x = -0.25 the right one goes
    // to 0.25.
    co_await CoSlide(*right, -left->transform().localPosition().x);
    if (!heroineRef || !suitorRef) co_return;

    // The longer list sets the number of rounds, so a surplus hobby on either side costs the
    // clear. With three hers and four his, round four has no hobby of hers and cannot match.
    const int32_t hobbyCount =
        static_cast<int32_t>(std::max(heroine->hobbyList().size(), suitor->hobbyList().size()));
    int32_t matches = 0;
    // Indexed by the number of matches: one gives 0.4, two 0.8, three or more 1.0. The count is
    // raised before the lookup, so entry 0 is not reached.
    constexpr std::array<float, 4> kGaugeValues{0.0f, 0.4f, 0.8f, 1.0f};
    for (int32_t i = 0; i < hobbyCount; ++i) {
        // His last answer is hidden before hers appears, so she is seen to name her hobby first.
        suitor->SetCheckBalloon(-1);
        const int32_t heroineHobby = heroine->SetCheckBalloon(i);
        co_await Platform::Seconds{0.5f};
        if (!heroineRef || !suitorRef) co_return;
        heroine->SetCheckBalloon(-1);
        // He answers with the place in his list that corresponds to her hobby; on -1 he names his
        // own hobby of this round instead, which shows the mismatch.
        int32_t index = suitor->CheckDuplication(heroineHobby);
        if (index == -1) index = i;
        const int32_t shown = suitor->SetCheckBalloon(index);
        // A hobby she does not have (a shorter list) never matches.
        const bool match = heroineHobby >= 0 && shown == heroineHobby;
        if (match) {
            PlaySound(SoundManager::SoundIndex::MaterUp);
            heroine->SetGoodFaceIcon();
            ++matches;
            if (HeartMater* gauge = m_heartMater.get())
                gauge->ChageValue(kGaugeValues[static_cast<size_t>(std::min(matches, 3))]);
        } else {
            PlaySound(SoundManager::SoundIndex::MaterDown);
            heroine->SetBadFaceIcon();
        }
        Platform::Trace::Emit("compare",
                              {{"index", i}, {"heroine", heroineHobby}, {"shown", shown}, {"match", match}});
        // The round lasts as long as her face icon, and if none was created it goes on without a
        // wait. The lambda holds its own copy of the handle, so the wait also ends when she is
        // destroyed.
        co_await Platform::Until{
            [heroineRef] { return heroineRef.get() == nullptr || heroineRef->faceIcon() == nullptr; }};
        if (!heroineRef || !suitorRef) co_return;
        suitor->SetCheckBalloon(-1);
    }

    // Two empty lists would give 0 == 0, so the second test keeps them from counting as a clear.
    if (matches == hobbyCount && hobbyCount > 0) {
        heroine->SetAnimaionState(28);
        suitor->SetAnimaionState(28);
        PlaySound(SoundManager::SoundIndex::Result);
        // Comes after the pair's own animation and leaves out the suitor on the podium.
        roster->SetCray();
        co_await CoGlide(*left, *right);
        OpenWindow(m_gameclearCanvas);
        if (!heroineRef) co_return;
        // The clear window is already open here. FinalWindow holds back a tap until the sequence
        // reads Result, so the hearts and the report below are finished before the scene reloads.
        co_await heroine->StartRoutine(heroine->CoHeartIcon());
        Platform::Analytics::GameFinished(true, m_time);
        m_currentSequence = Sequence::Result;
    } else {
        heroine->SetAnimaionState(14);
        suitor->SetAnimaionState(17);
        co_await Platform::Seconds{0.3f};
        if (!suitorRef) co_return;
        co_await CoBlowAway(suitor->gameObject());
        OpenWindow(m_timeoutCanvas);
        // The clock has not moved since the sequence left Game, so this is the time that was left
        // then.
        Platform::Analytics::GameFinished(false, m_time);
        // Set after the report, because from here on a tap on the window may reload the scene.
        m_currentSequence = Sequence::Timeout;
    }
    // Cleared last: the sequence has already left Check, so UpdateCheck cannot take the empty
    // handle for a new start.
    m_checkRoutine.reset();
}

// Turns both models away from -90 degrees by the same angle in opposite directions. With an angle
// of 60 she ends at -150 and he at -30; at 100 degrees per second that takes about 0.6 seconds. A
// missing model is skipped and the other still turns.
Platform::Routine GameManager::CoTurn(SceneObject* heroineModel, SceneObject* suitorModel) {
    Platform::Handle<SceneObject> her(heroineModel);
    Platform::Handle<SceneObject> him(suitorModel);
    const auto face = [&](float angle) {
        if (SceneObject* h = her.get()) h->transform().localEulerAngles({0.0f, -90.0f - angle, 0.0f});
        if (SceneObject* m = him.get()) m->transform().localEulerAngles({0.0f, angle - 90.0f, 0.0f});
    };
    float turnAngle = 0.0f;
    while (CharacterManager* roster = CharacterManager::Instance()) {
        if (turnAngle >= roster->turnAngle()) break;
        co_await Platform::NextFrame();
        turnAngle += Platform::Time::deltaTime() * roster->turnSpeed();
        face(turnAngle);
    }
    // The last frame usually overshoots, so the exact end angle is set once more.
    if (CharacterManager* roster = CharacterManager::Instance()) face(roster->turnAngle());
}

// Moves left only, at 0.5 units per second: from 0.616 to 0.25 takes about 0.73 seconds. A podium
// already at or beyond the target is set there without a wait.
Platform::Routine GameManager::CoSlide(StageTable& right, float targetX) {
    Platform::Handle<StageTable> table(&right);
    Vector3 position = right.transform().localPosition();
    while (position.x > targetX) {
        co_await Platform::NextFrame();
        if (!table) co_return;
        position.x -= 0.5f * Platform::Time::deltaTime();
        table->transform().localPosition(position);
    }
    // Removes the overshoot of the last step, so both podiums stand at equal distances from the
    // middle.
    position.x = targetX;
    table->transform().localPosition(position);
}

// Moves both podiums and the gauge together over two seconds. The start places are read once,
// which keeps the motion linear; reading them anew each frame would slow it down towards the end.
Platform::Routine GameManager::CoGlide(StageTable& left, StageTable& right) {
    Platform::Handle<StageTable> leftRef(&left);
    Platform::Handle<StageTable> rightRef(&right);
    Platform::RectTransform* gaugeRect =
        m_heartMater ? m_heartMater->gameObject().GetComponent<Platform::RectTransform>() : nullptr;
    Platform::Handle<Platform::RectTransform> gaugeRef(gaugeRect);
    const Vector3 leftStart = left.transform().localPosition();
    const Vector3 rightStart = right.transform().localPosition();
    const Vector3 gaugeStart = gaugeRect != nullptr ? gaugeRect->anchoredPosition3D : Vector3{};
    constexpr Vector3 kLeftEnd{-0.125f, -1.13f, 1.78f};
    constexpr Vector3 kRightEnd{0.125f, -1.13f, 1.78f};
    constexpr Vector3 kGaugeEnd{0.0f, -1000.0f, -350.0f};
    constexpr float kGlideTime = 2.0f;
    // Each object is looked up on its own, so one that has gone is skipped and the others go on.
    const auto apply = [&](float t) {
        if (StageTable* l = leftRef.get())
            l->transform().localPosition(Vector3::Lerp(leftStart, kLeftEnd, t));
        if (StageTable* r = rightRef.get())
            r->transform().localPosition(Vector3::Lerp(rightStart, kRightEnd, t));
        if (Platform::RectTransform* g = gaugeRef.get())
            g->anchoredPosition3D = Vector3::Lerp(gaugeStart, kGaugeEnd, t);
    };
    float glideTime = 0.0f;
    apply(0.0f);
    co_await Platform::NextFrame();
    for (;;) {
        glideTime += Platform::Time::deltaTime();
        if (glideTime >= kGlideTime) break;
        apply(glideTime / kGlideTime);
        co_await Platform::NextFrame();
    }
    // The loop breaks before it draws the last step, so this call puts everything exactly on its
    // end place.
    apply(1.0f);
}

// Throws the suitor off to the right and returns once his local x reaches 4. The sideways speed
// has to carry him that way, as no time limit ends the loop.
Platform::Routine GameManager::CoBlowAway(SceneObject& suitor) {
    Platform::Handle<SceneObject> him(&suitor);
    float tilt = 0.0f;
    CharacterManager* roster = CharacterManager::Instance();
    float verticalSpeed = roster != nullptr ? roster->crashVecY() : 0.0f;
    while (him && him->transform().localPosition().x < 4.0f) {
        co_await Platform::NextFrame();
        // Fetched again after each wait, since the roster may go together with the scene.
        roster = CharacterManager::Instance();
        if (!him || roster == nullptr) co_return;
        const float dt = Platform::Time::deltaTime();
        // Tilt grows evenly and stops at 60 degrees, after 0.6 seconds at a speed of 100.
        tilt = std::min(tilt + dt * roster->crashAngleSpeed(), 60.0f);
        // The upward speed shrinks each frame and then turns negative, which makes an arc: from 10
        // with a gravity of 9.81 the top comes after about one second, if he is still in flight.
        verticalSpeed -= dt * roster->dammyGravity();
        Platform::Transform& t = him->transform();
        t.position(t.position() + Vector3{dt * roster->crashSpeed(), verticalSpeed * dt, 0.0f});
        t.localEulerAngles({tilt, 60.0f, 0.0f});
    }
}

}  // namespace Cupidora
