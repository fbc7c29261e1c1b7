/*
 * Checks the clothing component, which dresses one model in a new random look again and again. The
 * fixture builds an actor with named pieces, hands its pieces and the roster's texture sets to a
 * cycler on the same model, and removes the actor's own Character. The tests then step frames of
 * 0.25 s and read which pieces show and which texture they carry. They cover the rhythm of the
 * cycle, the show_run switch that holds it back, and the rules for hats, glasses and scarves.
 */
#include "appearance/clothing.h"
#include "game/CharacterManager.h"
#include "platform/core/SceneObject.h"
#include "platform/harness/HeadlessApp.h"
#include "support/TestActor.h"
#include "support/TestApps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Cupidora {
namespace {

using Platform::SceneObject;

// A cycler on a model whose pieces are named after their fields.
class Cycler : public ::testing::Test {
protected:
    Platform::HeadlessApp app{TestSupport::BareApp(), {"--dt", "0.25", "--seed", "3"}};
    clothing* cycler = nullptr;

    void SetUp() override {
        Platform::SceneObject& model = SceneObject::Create("Model");
        Character& pieces = TestSupport::BuildNamedActor(model);
        Platform::SceneObject& roster = SceneObject::Create("Roster");
        auto& sets = roster.AddComponent<CharacterManager>();
        TestSupport::FillNamedSets(sets);
        cycler = &model.AddComponent<clothing>();
        // Each cast narrows both sides to one base class, so the assignment copies only the fields
        // of that base: the pieces from the actor and, on the next line, the texture sets from the
        // roster. The cycler's other fields keep their values.
        static_cast<ActorPieces&>(*cycler) = static_cast<const ActorPieces&>(pieces);
        static_cast<CharacterTextures&>(*cycler) = static_cast<const CharacterTextures&>(sets);
        // The model's own Character would dress it too; only the cycler may here.
        pieces.enabled(false);
        SceneObject::Destroy(&pieces);
        // With every piece shown at the start, a jacket that is still visible tells a test that no
        // dressing has run yet.
        for (const TestSupport::ActorField& f : TestSupport::ActorFields())
            (cycler->*f.field).get()->SetActive(true);
    }
    [[nodiscard]] bool Shows(const ActorPieces::Piece& piece) const { return piece.get()->activeSelf(); }
    // Gives an empty string while the material has no texture, which tests take as a sign that the
    // piece was not dressed.
    [[nodiscard]] std::string Texture(const ActorPieces::Piece& piece) const {
        auto* renderer = piece.get()->GetComponent<Platform::MeshRenderer>();
        return renderer->sharedMaterial()->mainTexture() ? renderer->sharedMaterial()->mainTexture()->name()
                                                         : "";
    }
};

TEST_F(Cycler, DressesOnTheFrameAfterItsFirstAndThenEveryFiveSeconds) {
    app.Step();  // first frame: the cycle starts and waits
    EXPECT_TRUE(Shows(cycler->trousers));
    app.Step();  // the zero wait is over: dressed
    EXPECT_FALSE(Shows(cycler->jacket));
    const std::string firstSkin = Texture(cycler->skin_head);
    EXPECT_FALSE(firstSkin.empty());
    // 5 s at 0.25 s frames: twenty frames after a dressing the next cycle starts (and dresses one
    // frame later), so a new cycle begins every 21 frames.
    std::vector<int> newCycleAt;
    // Each new cycle runs as a routine with another id, so a changed id marks the frame in which
    // it began.
    uint64_t cycle = cycler->routine_random_clothing.id();
    for (int frame = 3; frame <= 50; ++frame) {
        app.Step();
        if (cycler->routine_random_clothing.id() != cycle) {
            cycle = cycler->routine_random_clothing.id();
            newCycleAt.push_back(frame);
        }
    }
    // The first cycle began in frame 1, so the next ones begin in 1 + 21 = 22 and 22 + 21 = 43.
    // The one after that would come in frame 64, past the end of the loop.
    EXPECT_EQ(newCycleAt, (std::vector<int>{22, 43}));
    EXPECT_TRUE(cycler->routine_random_clothing.running());
}

TEST_F(Cycler, SetInAdvanceItNeverDresses) {
    cycler->show_run = true;
    app.Step(20);
    EXPECT_TRUE(Shows(cycler->jacket));
    EXPECT_EQ(Texture(cycler->skin_head), "");
}

TEST_F(Cycler, HatsFollowTheHairAndGlassesAndScarvesComeOneLookInFive) {
    app.Step();
    int clothed = 0;
    int glasses = 0;
    int scarves = 0;
    for (int look = 0; look < 400; ++look) {
        // A cycle is 5.25 s here, so every sample shows a look not seen before.
        app.StepSeconds(5.5);
        const bool woman = Shows(cycler->hair_c) || Shows(cycler->hair_d);
        // The robber's hat is left out on purpose: that suit hides all hair and always wears its
        // hat, which is checked separately below.
        const bool ownHat = Shows(cycler->police_suit_hat) || Shows(cycler->cock_suit_hat) ||
                            Shows(cycler->farmer_suit_hat) || Shows(cycler->fireman_suit_hat) ||
                            Shows(cycler->mechanic_suit_hat) || Shows(cycler->security_guard_suit_hat) ||
                            Shows(cycler->worker_suit_hat);
        if (woman || Shows(cycler->hair_b) || Shows(cycler->hair_e)) {
            EXPECT_FALSE(ownHat);
        }
        if (Shows(cycler->roober_suit)) {
            EXPECT_TRUE(Shows(cycler->roober_suit_hat));
            EXPECT_FALSE(Shows(cycler->hair_a) || Shows(cycler->hair_b) || Shows(cycler->hair_e) || woman);
        }
        if (Shows(cycler->trousers) || Shows(cycler->shortpants)) {
            ++clothed;
            glasses += Shows(cycler->glasses) ? 1 : 0;
            scarves += Shows(cycler->scarf) ? 1 : 0;
        }
    }
    // More than 100 clothed looks keep the shares below from resting on a handful of samples, and
    // rule out a division by zero.
    ASSERT_GT(clothed, 100);
    // One look in five is 0.2, and the tolerance accepts shares from 0.12 to 0.28.
    EXPECT_NEAR(static_cast<double>(glasses) / clothed, 0.2, 0.08);
    EXPECT_NEAR(static_cast<double>(scarves) / clothed, 0.2, 0.08);
    EXPECT_FALSE(app.LogContains("outside the set", Platform::LogLevel::Error));
}

}  // namespace
}  // namespace Cupidora
