#include "PlayDriver.h"

#include "game/FaceIcon.h"
#include "game/Female.h"
#include "game/HeartIcon.h"
#include "platform/core/SceneObject.h"
#include "platform/render/SpriteRenderer.h"

#include <gtest/gtest.h>

namespace Cupidora {
namespace {

using Testing::PlayDriver;

float AlphaOf(const Platform::SceneObject& icon) {
    return icon.GetComponent<Platform::SpriteRenderer>()->color().a;
}

// The face rises opaque for the first half of its life, fades to half, and is gone the frame
// after its life ran out; while it rises, no second face is made.
TEST(ReactionIcons, AFaceIconStaysOpaqueHalfItsLifeFadesToHalfAndOnlyOneExists) {
    PlayDriver play;
    play.ToGame();
    Female& heroine = *play.roster().female();
    heroine.SetGoodFaceIcon();
    Platform::SceneObject* face = heroine.faceIcon();
    ASSERT_NE(face, nullptr);
    FaceIcon& icon = *face->GetComponent<FaceIcon>();
    // A life of 0.4 s at 1/60 s a frame: 24 frames of life.
    icon.m_existenceTime = 0.4f;
    icon.m_time = 0.4f;
    const float startY = face->transform().position().y;
    heroine.SetBadFaceIcon();
    EXPECT_EQ(play.CountInstances(play.roster().faceIconTemplate()), 1);

    play.app.Step(12);  // 0.2 s
    EXPECT_GE(AlphaOf(*face), 1.0f);
    EXPECT_GT(face->transform().position().y, startY);
    play.app.Step(12);  // the last frame of its life
    EXPECT_NEAR(AlphaOf(*face), 0.5f, 0.05f);
    play.app.Step(3);
    EXPECT_EQ(heroine.faceIcon(), nullptr);
    heroine.SetBadFaceIcon();
    EXPECT_NE(heroine.faceIcon(), nullptr);
}

TEST(ReactionIcons, AHeartFadesFromOpaqueToClearOverItsLife) {
    PlayDriver play;
    play.ToGame();
    Female& heroine = *play.roster().female();
    Platform::SceneObject* heart =
        heroine.CreateHeartIcon(0.3f, 1.5f, 0.2f, {0.5f, 0.0f, 0.0f}, {1, 0.38f, 0.94f, 1});
    ASSERT_NE(heart, nullptr);
    EXPECT_FLOAT_EQ(heart->transform().localScale().x, 0.2f);
    Platform::Handle<Platform::SceneObject> held(heart);
    play.app.Step(45);  // 0.75 s
    ASSERT_TRUE(held);
    EXPECT_NEAR(AlphaOf(*heart), 0.5f, 0.03f);
    EXPECT_FLOAT_EQ(heart->GetComponent<Platform::SpriteRenderer>()->color().g, 0.38f);
    play.app.StepSeconds(0.8);
    EXPECT_FALSE(held);
}

// Eight hearts in four pairs 0.4 s apart; the burst ends once the last of them is gone.
TEST(ReactionIcons, TheHeartBurstMakesEightHeartsAndEndsWhenTheyAreGone) {
    PlayDriver play;
    play.ToGame();
    Female& heroine = *play.roster().female();
    const std::string& heart = play.roster().heartIconTemplate();
    const int32_t before = play.CountInstances(heart);
    const Platform::RoutineHandle burst = heroine.StartRoutine(heroine.CoHeartIcon());
    play.app.StepSeconds(1.3);
    EXPECT_EQ(play.CountInstances(heart) - before, 8);
    EXPECT_TRUE(burst.running());
    play.app.StepSeconds(1.5);
    EXPECT_FALSE(burst.running());
}

}  // namespace
}  // namespace Cupidora
