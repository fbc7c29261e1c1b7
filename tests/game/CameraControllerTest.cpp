#include "PlayDriver.h"

#include "game/CameraController.h"
#include "game/CommonDefines.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"

#include <gtest/gtest.h>

namespace Cupidora {
namespace {

using Sequence = GameManager::Sequence;
using Platform::Vector3;
using Testing::PlayDriver;

void ExpectNear(Vector3 a, Vector3 b, float eps, const char* what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

TEST(CameraController, ASuitorReleasedJustInsideTheDropDistanceIsDropped) {
    PlayDriver play;
    play.ToGame();
    Male& male = play.suitor(1);
    play.DragToPointer(male, 0.49f);
    EXPECT_EQ(play.sequence(), Sequence::Check);
    EXPECT_EQ(play.game().stageTableMale()->male(), &male);
    EXPECT_EQ(male.transform().parent(), &play.game().stageTableMale()->transform());
    ExpectNear(male.transform().localPosition(), {0.0f, 1.04f, 0.0f}, 1e-5f, "on the podium");
    ExpectNear(male.transform().localScale(), {0.8f, 0.8f, 0.8f}, 1e-5f, "scale");
    EXPECT_EQ(male.gameObject().layer(), CommonDefines::OBJ_LAYER_SELECTCHARA);
    EXPECT_EQ(play.app.CountTrace(R"("type":"pick")"), 1);
    EXPECT_EQ(play.app.CountTrace(R"("type":"drop")"), 1);
}

TEST(CameraController, ASuitorReleasedJustOutsideGoesBackExactlyWhereHeStood) {
    PlayDriver play;
    play.ToGame();
    Male& male = play.suitor(1);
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
    EXPECT_EQ(male.m_checkBalloon->gameObject().layer(), CommonDefines::OBJ_LAYER_CHARACTER);
    EXPECT_EQ(play.app.CountTrace(R"("type":"put_back")"), 1);
}

TEST(CameraController, ADragOnEmptyGroundScrollsTheViewWithinItsLimits) {
    PlayDriver play;
    play.ToGame();
    Platform::Transform& camera = Platform::Camera::main()->transform();
    camera.position({5.0f, camera.position().y, camera.position().z});
    // High in the sky: no suitor under the finger.
    play.Mouse(true, {200.0f, 300.0f});
    play.app.Step();
    play.Mouse(true, {300.0f, 300.0f});
    play.app.Step();
    EXPECT_NEAR(camera.position().x, 5.0f - 0.4f * 100.0f / 60.0f, 1e-3f);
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
    play.Mouse(true, PlayDriver::ScreenOf(male.transform().position() + Vector3{0.0f, 0.8f, 0.0f}));
    play.app.Step();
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
    stray.layer(CommonDefines::OBJ_LAYER_CHARACTER);
    stray.transform().position(camera.transform().position() + Vector3{0.0f, 1.0f, 2.0f});
    stray.AddComponent<Platform::BoxCollider>().size({1.0f, 1.0f, 1.0f});
    play.Tap(PlayDriver::ScreenOf(stray.transform().position()));
    EXPECT_TRUE(play.app.LogContains("is no suitor", Platform::LogLevel::Error));
    EXPECT_EQ(play.sequence(), Sequence::Game);
}

TEST(CameraController, InputOutsideTheGameSequenceIsIgnored) {
    PlayDriver play;
    play.ToGame();
    Male& male = play.suitor(0);
    const Vector3 position = male.transform().position();
    play.game().m_currentSequence = Sequence::Result;
    play.DragToPointer(male, 0.0f);
    EXPECT_EQ(play.sequence(), Sequence::Result);
    ExpectNear(male.transform().position(), position, 1e-6f, "untouched");
}

}  // namespace
}  // namespace Cupidora
