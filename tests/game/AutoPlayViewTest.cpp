// What the autoplay's view reads from the running play, frame after frame, while the components it
// found come and go: it keeps what it found and looks again once that is gone.
#include "game/AutoPlayView.h"
#include "game/PlayDriver.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"

#include <gtest/gtest.h>

namespace Cupidora {
namespace {

using Platform::Vector3;
using Stage = AutoPlayView::Stage;

class AutoPlayViewInThePlay : public ::testing::Test {
protected:
    Testing::PlayDriver play;
    AutoPlayView view;

    void SetUp() override { ASSERT_TRUE(play.app.booted()) << play.app.error(); }
    void Read() { view.Read(play.app.engine()); }
    [[nodiscard]] const AutoPlayView::Suitor& SuitorOf(const Male& male) const {
        const AutoPlayView::Suitor* suitor = view.FindSuitor(male.maleId());
        EXPECT_NE(suitor, nullptr);
        return *suitor;
    }
};

TEST_F(AutoPlayViewInThePlay, SeesTheReadyWindowGoAndTheFinalWindowComeInPlaceOfIt) {
    play.ToReady();
    Read();
    ASSERT_EQ(view.stage, Stage::Ready);
    ASSERT_NE(view.readyWindow, nullptr);
    EXPECT_EQ(view.finalWindow, nullptr);
    play.ToGame();
    play.app.StepSeconds(1.0);
    Read();
    EXPECT_EQ(view.stage, Stage::Game);
    EXPECT_EQ(view.readyWindow, nullptr);
    // The clock runs out: the time-out window opens as a new root.
    play.game().m_time = 0.0f;
    play.app.StepSeconds(0.2);
    Read();
    EXPECT_EQ(view.stage, Stage::Ended);
    ASSERT_NE(view.finalWindow, nullptr);
    EXPECT_EQ(view.finalWindow->name().find("TimeoutCanvas"), 0u);
    EXPECT_FALSE(view.finalWindowClosing);
}

TEST_F(AutoPlayViewInThePlay, AimsAtASuitorsColliderAndFollowsItWhenItIsReplaced) {
    play.ToGame();
    Read();
    Male& male = play.suitor(0);
    auto* box = male.gameObject().GetComponent<Platform::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_LT(Vector3::Distance(SuitorOf(male).aim, male.transform().TransformPoint(box->center())), 1e-5f);

    // He moves: the aim moves with him, read anew each frame.
    male.transform().position(male.transform().position() + Vector3{0.5f, 0.0f, 0.0f});
    Read();
    EXPECT_LT(Vector3::Distance(SuitorOf(male).aim, male.transform().TransformPoint(box->center())), 1e-5f);

    // His box goes and a sphere higher up takes its place.
    Platform::SceneObject::Destroy(box);
    auto& sphere = male.gameObject().AddComponent<Platform::SphereCollider>();
    sphere.center({0.0f, 1.5f, 0.0f});
    play.app.Step();
    ASSERT_EQ(male.gameObject().GetComponent<Platform::BoxCollider>(), nullptr);
    Read();
    EXPECT_LT(Vector3::Distance(SuitorOf(male).aim, male.transform().TransformPoint(sphere.center())), 1e-5f);

    // With no collider at all, the bot aims at his feet.
    Platform::SceneObject::Destroy(&sphere);
    play.app.Step();
    Read();
    EXPECT_LT(Vector3::Distance(SuitorOf(male).aim, male.transform().position()), 1e-5f);
}

}  // namespace
}  // namespace Cupidora
