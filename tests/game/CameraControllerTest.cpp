/*
 * Plays the game scene headless with PlayDriver's mouse and checks what a press or drag leads to:
 * a suitor dropped on the podium, a suitor put back, a scrolled view, a logged error or no change
 * at all. ToGame has to come first, because a drag only counts in the Game sequence. Mouse merely
 * injects input, so a press, move or release is followed by a Step before its effect is read from
 * transforms, layers, the sequence or the trace. Finger points are screen pixels from the top
 * left, while suitors and the camera are placed in world units.
 */
#include "PlayDriver.h"

#include "game/CameraController.h"
#include "game/CommonDefines.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <string>

namespace Cupidora {
namespace {

using Sequence = GameManager::Sequence;
using Platform::Vector3;
using Testing::PlayDriver;

// Compares axis by axis with an absolute tolerance, so the error allowed is per component and not
// on the distance. The label is needed because a failure is reported at these lines, not at the
// caller's.
void ExpectNear(Vector3 a, Vector3 b, float eps, const char* what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

TEST(CameraController, ASuitorReleasedJustInsideTheDropDistanceIsDropped) {
    PlayDriver play;
    play.ToGame();
    Male& male = play.suitor(1);
    // 0.49 here and 0.51 in the next test hold the drop limit between them. DragToPointer counts
    // the suitor's offset in depth as part of the distance and makes up the rest sideways.
    play.DragToPointer(male, 0.49f);
    EXPECT_EQ(play.sequence(), Sequence::Check);
    EXPECT_EQ(play.game().stageTableMale()->male(), &male);
    EXPECT_EQ(male.transform().parent(), &play.game().stageTableMale()->transform());
    // Local to the podium, which the line above has shown to be his parent: centred on it and 1.04
    // of its units up.
    ExpectNear(male.transform().localPosition(), {0.0f, 1.04f, 0.0f}, 1e-5f, "on the podium");
    ExpectNear(male.transform().localScale(), {0.8f, 0.8f, 0.8f}, 1e-5f, "scale");
    EXPECT_EQ(male.gameObject().layer(), CommonDefines::OBJ_LAYER_SELECTCHARA);
    // Exactly one of each, so a drag that picked or dropped him twice over several frames would
    // fail too.
    EXPECT_EQ(play.app.CountTrace(R"("type":"pick")"), 1);
    EXPECT_EQ(play.app.CountTrace(R"("type":"drop")"), 1);
}

TEST(CameraController, ASuitorReleasedJustOutsideGoesBackExactlyWhereHeStood) {
    PlayDriver play;
    play.ToGame();
    Male& male = play.suitor(1);
    // Taken before the drag, since picking him up and moving him changes these. The turn is read
    // from the character's transform, a different one from the suitor's own.
    const Vector3 position = male.transform().position();
    const Vector3 scale = male.transform().localScale();
    const Vector3 model = male.character()->transform().localEulerAngles();
    play.DragToPointer(male, 0.51f);
    EXPECT_EQ(play.sequence(), Sequence::Game);
    EXPECT_EQ(male.transform().parent(), &play.roster().transform());
    ExpectNear(male.transform().position(), position, 1e-4f, "position");
    ExpectNear(male.transform().localScale(), scale, 1e-6f, "scale");
    ExpectNear(male.character()->transform().localEulerAngles(), model, 1e-3f, "model turn");
    EXPECT_EQ(male.gameObject().layer(), CommonDefines::OBJ_LAYER_CHARACTER);
    // The check balloon is an object of its own with its own layer, so restoring the suitor's
    // layer alone would not be enough.
    EXPECT_EQ(male.m_checkBalloon->gameObject().layer(), CommonDefines::OBJ_LAYER_CHARACTER);
    EXPECT_EQ(play.app.CountTrace(R"("type":"put_back")"), 1);
}

// Where the player sees the dragged suitor's feet, top-left-origin screen pixels.
Platform::Vector2 FeetSeen(const Male& male) { return PlayDriver::ScreenOf(male.transform().position()); }

// Moves the finger, a frame at a time, until the held suitor's feet are seen at `target`; returns
// the finger's point. His feet follow the finger in a fixed proportion, so a few steps settle.
Platform::Vector2 HoldFeetAt(PlayDriver& play, Male& male, Platform::Vector2 finger,
                             Platform::Vector2 target) {
    for (int i = 0; i < 8; ++i) {
        // Each pass closes part of the gap still left. If the feet moved pixel for pixel with the
        // finger, a gap of 100 pixels would shrink to 20, then 4, then 0.8. The gap must be
        // measured again each time, after the Step that moved him.
        finger = finger + (target - FeetSeen(male)) * 0.8f;
        play.Mouse(true, finger);
        play.app.Step();
    }
    return finger;
}

// The screens of the phone's shape a player plays on: a desktop window and the default canvas.
const char* const kPhoneScreens[] = {"547x972", "720x1280"};

TEST(CameraController, AFingerAnywhereOnTheDropArrowDropsTheSuitorWithHisFeetOnThePodium) {
    const struct {
        const char* where;
        float down;  // 0 at the arrow's top, 1 at its tip
    } spots[] = {{"top", 0.05f}, {"middle", 0.5f}, {"tip", 0.95f}};
    for (const char* screen : kPhoneScreens) {
        for (const auto& spot : spots) {
            SCOPED_TRACE(std::string(screen) + ", finger on the arrow's " + spot.where);
            // A new play for each spot, because a drop leaves the Game sequence and the next
            // pick-up needs it.
            PlayDriver play({"--screen", screen});
            play.ToGame();
            Male& male = play.suitor(1);
            StageTable& right = *play.game().stageTableMale();
            const auto* arrow = right.pointerObj()
                                    ->transform()
                                    .Find("Arrow")
                                    ->gameObject()
                                    .GetComponent<Platform::SpriteRenderer>();
            ASSERT_NE(arrow, nullptr);
            // Comes before the arrow is measured: PickUp moves the view to face the suitor and
            // steps a frame, so an earlier screen box would be out of date.
            play.PickUp(male);
            // The arrow bobs: aim where it is drawn this frame.
            const Platform::Rect box = PlayDriver::ScreenBoxOf(arrow->bounds());
            const Platform::Vector2 finger{box.center().x, box.yMin() + spot.down * box.height};
            play.Mouse(true, finger);
            play.app.Step();
            // Measured after the same Step as the feet and while the finger is still down. Once
            // released he is placed on the podium, and his feet would no longer show where the
            // player saw them.
            const Platform::Rect podium =
                PlayDriver::ScreenBoxOf(right.gameObject().GetComponent<Platform::MeshRenderer>()->bounds());
            const Platform::Vector2 feet = FeetSeen(male);
            EXPECT_TRUE(podium.Contains(feet))
                << "feet seen at " << feet.x << "," << feet.y << ", the podium spans " << podium.yMin()
                << " to " << podium.yMax();
            play.Mouse(false, finger);
            play.app.Step();
            EXPECT_EQ(play.sequence(), Sequence::Check);
        }
    }
}

TEST(CameraController, FeetSeenOverThePodiumDropTheSuitorAndFeetSeenBesideItPutHimBack) {
    // Spots as fractions of the podium's screen box (x from its left, y from its top).
    const struct {
        const char* where;
        float x, y;
        bool drop;
    } spots[] = {{"on the ring", 0.5f, 0.5f, true},          {"left on the top", 0.2f, 0.5f, true},
                 {"right on the top", 0.8f, 0.5f, true},     {"at the back", 0.5f, 0.2f, true},
                 {"on the front lip", 0.5f, 0.85f, true},    {"right of the podium", 1.6f, 0.5f, false},
                 {"left of the podium", -0.6f, 0.5f, false}, {"under the podium", 0.5f, 2.5f, false}};
    for (const char* screen : kPhoneScreens) {
        for (const auto& spot : spots) {
            SCOPED_TRACE(std::string(screen) + ", feet " + spot.where);
            PlayDriver play({"--screen", screen});
            play.ToGame();
            Male& male = play.suitor(1);
            StageTable& right = *play.game().stageTableMale();
            play.PickUp(male);
            const Platform::Rect podium =
                PlayDriver::ScreenBoxOf(right.gameObject().GetComponent<Platform::MeshRenderer>()->bounds());
            const Platform::Vector2 target{podium.xMin() + spot.x * podium.width,
                                           podium.yMin() + spot.y * podium.height};
            const Platform::Vector2 finger = HoldFeetAt(play, male, FeetSeen(male), target);
            // Stops here if the feet have not settled within a pixel of the spot, as the outcome
            // below would then belong to some other spot.
            ASSERT_LT((FeetSeen(male) - target).magnitude(), 1.0f);
            // The finger holds him by his body, under his head.
            const Platform::Rect body = PlayDriver::ScreenBoxOf(PlayDriver::MeshBoundsOf(male.gameObject()));
            EXPECT_TRUE(body.Contains(finger))
                << "finger " << finger.x << "," << finger.y << ", his top at " << body.yMin();
            // Pixels grow downward, so greater means lower. For a body seen from 400 to 600 the
            // finger must be below 440, clear of the top fifth.
            EXPECT_GT(finger.y, body.yMin() + 0.2f * body.height);
            play.Mouse(false, finger);
            play.app.Step();
            EXPECT_EQ(play.sequence(), spot.drop ? Sequence::Check : Sequence::Game);
            EXPECT_EQ(play.app.CountTrace(spot.drop ? R"("type":"drop")" : R"("type":"put_back")"), 1);
        }
    }
}

TEST(CameraController, ADragOnEmptyGroundScrollsTheViewWithinItsLimits) {
    PlayDriver play;
    play.ToGame();
    Platform::Transform& camera = Platform::Camera::main()->transform();
    // Starts well away from the left limit of 0.5, so the first move can be measured without being
    // cut short.
    camera.position({5.0f, camera.position().y, camera.position().z});
    // High in the sky: no suitor under the finger.
    play.Mouse(true, {200.0f, 300.0f});
    play.app.Step();
    play.Mouse(true, {300.0f, 300.0f});
    play.app.Step();
    // A finger moving right takes the view left. 100 pixels in one frame of 1/60 second at 0.4
    // give 0.667 units, so the view goes from 5 to about 4.333.
    EXPECT_NEAR(camera.position().x, 5.0f - 0.4f * 100.0f / 60.0f, 1e-3f);
    // The finger goes on by 100 pixels a frame. From 4.333 the limit is reached on the sixth step,
    // and the other 54 keep pushing against it.
    for (int i = 0; i < 60; ++i) {
        play.Mouse(true, {300.0f + 100.0f * static_cast<float>(i + 1), 300.0f});
        play.app.Step();
    }
    EXPECT_FLOAT_EQ(camera.position().x, 0.5f);
    play.Mouse(false, {300.0f, 300.0f});
    play.app.Step();
}

TEST(CameraController, DraggedSuitorsScaleBetweenPointEightAndOnePointTwo) {
    PlayDriver play;
    play.ToGame();
    Male& male = play.suitor(0);
    // Pressed without PickUp, so the view stays where ToGame left it.
    play.Mouse(true, PlayDriver::ScreenOf(male.transform().position() + Vector3{0.0f, 0.8f, 0.0f}));
    play.app.Step();
    // One long drag with no release between the twelve points, so the scale is checked after large
    // jumps in both directions.
    for (float x : {20.0f, 200.0f, 500.0f, 700.0f}) {
        for (float y : {100.0f, 700.0f, 1200.0f}) {
            play.Mouse(true, {x, y});
            play.app.Step();
            const float s = male.transform().localScale().x;
            EXPECT_GE(s, 0.8f);
            EXPECT_LE(s, 1.2f);
        }
    }
}

TEST(CameraController, AHitOnTheSuitorsLayerWithoutASuitorIsAnErrorAndThePlayGoesOn) {
    PlayDriver play;
    play.ToGame();
    Platform::Camera& camera = *Platform::Camera::main();
    Platform::SceneObject& stray = Platform::SceneObject::Create("Stray");
    // The suitors' layer and a collider let the press hit this object, yet it carries no Male.
    stray.layer(CommonDefines::OBJ_LAYER_CHARACTER);
    stray.transform().position(camera.transform().position() + Vector3{0.0f, 1.0f, 2.0f});
    stray.AddComponent<Platform::BoxCollider>().size({1.0f, 1.0f, 1.0f});
    // Aimed at the projected centre of the box, so the ray under the finger passes through it.
    play.Tap(PlayDriver::ScreenOf(stray.transform().position()));
    EXPECT_TRUE(play.app.LogContains("is no suitor", Platform::LogLevel::Error));
    EXPECT_EQ(play.sequence(), Sequence::Game);
}

TEST(CameraController, InputOutsideTheGameSequenceIsIgnored) {
    PlayDriver play;
    play.ToGame();
    Male& male = play.suitor(0);
    const Vector3 position = male.transform().position();
    // Set directly to leave Game without playing a whole check.
    play.game().m_currentSequence = Sequence::Result;
    // Distance 0 asks for the closest release possible, which would be a drop in Game, so only the
    // sequence can be what prevents it.
    play.DragToPointer(male, 0.0f);
    EXPECT_EQ(play.sequence(), Sequence::Result);
    ExpectNear(male.transform().position(), position, 1e-6f, "untouched");
}

}  // namespace
}  // namespace Cupidora
