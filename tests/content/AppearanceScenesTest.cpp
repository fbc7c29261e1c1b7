/*
 * Runs three appearance scenes headless, each with a fixed seed, and checks that their scripts
 * keep working over time. Each test boots the app, finds the scene's actor by name, notes some
 * state, steps frames or seconds, and compares. The state is a position, a coroutine id or a
 * string of the visible pieces.
 */
#include "appearance/Character.h"
#include "appearance/Test_script.h"
#include "appearance/clothing.h"
#include "content/CupidoraApp.h"
#include "platform/core/SceneObject.h"
#include "platform/harness/HeadlessApp.h"

#include <gtest/gtest.h>

#include <string>

namespace Cupidora {
namespace {

using Platform::HeadlessApp;
using Platform::SceneObject;

// Which optional pieces show, as one string, to tell looks apart.
std::string Shown(const ActorPieces& pieces) {
    // One character a piece in the order listed, 17 in all: with only hair_a and shoes3 showing,
    // the result is a 1, fifteen 0s and a 1.
    std::string shown;
    for (const auto* piece : {&pieces.hair_a, &pieces.hair_b, &pieces.hair_c, &pieces.hair_d, &pieces.hair_e,
                              &pieces.beard_a, &pieces.banker_suit, &pieces.police_suit, &pieces.pullover,
                              &pieces.shirt, &pieces.t_shirt, &pieces.tank_top, &pieces.trousers,
                              &pieces.shortpants, &pieces.shoes1, &pieces.shoes2, &pieces.shoes3}) {
        // A piece that was never set reads the same as one that is switched off.
        shown += piece->get() != nullptr && piece->get()->activeSelf() ? '1' : '0';
    }
    return shown;
}

TEST(AppearanceScenes, TheWaypointActorWandersWithoutErrors) {
    HeadlessApp app(Content::MakeApp(), {"--scene", "WaypointTest", "--seed", "11"});
    ASSERT_TRUE(app.booted()) << app.error();
    SceneObject* actor = SceneObject::Find("TestActor");
    ASSERT_NE(actor, nullptr);
    auto* script = actor->GetComponent<Test_script>();
    ASSERT_NE(script, nullptr);
    EXPECT_TRUE(script->ready);
    const Platform::Vector3 start = actor->transform().position();
    app.StepSeconds(20.0);
    EXPECT_EQ(script->way_points.size(), 5u);
    EXPECT_EQ(script->Sitting_points.size(), 1u);
    // Straight-line distance between start and end, not the length of the walk.
    EXPECT_GT(Platform::Vector3::Distance(actor->transform().position(), start), 0.5f);
    for (const auto& line : app.log()) EXPECT_NE(line.level, Platform::LogLevel::Error) << line.text;
}

TEST(AppearanceScenes, TheCyclerRedressesItsModelEveryFiveSeconds) {
    HeadlessApp app(Content::MakeApp(), {"--scene", "OutfitCycler", "--seed", "2"});
    ASSERT_TRUE(app.booted()) << app.error();
    auto* cycler = SceneObject::Find("Model")->GetComponent<clothing>();
    ASSERT_NE(cycler, nullptr);
    app.Step(3);
    // The id stands for the routine now under way; a different id later shows that another one has
    // been started in its place.
    const uint64_t first = cycler->routine_random_clothing.id();
    // Slightly over five seconds, so the change falls inside the wait and not on its last frame.
    app.StepSeconds(5.2);
    EXPECT_NE(cycler->routine_random_clothing.id(), first);
    for (const auto& line : app.log()) EXPECT_NE(line.level, Platform::LogLevel::Error) << line.text;
}

TEST(AppearanceScenes, TheCharacterSampleShowsANewLookEveryFrame) {
    HeadlessApp app(Content::MakeApp(), {"--scene", "CharacterSample", "--seed", "5"});
    ASSERT_TRUE(app.booted()) << app.error();
    auto* actor = SceneObject::Find("Actor")->GetComponent<Character>();
    ASSERT_NE(actor, nullptr);
    app.Step(2);
    int changes = 0;
    std::string last = Shown(*actor);
    for (int i = 0; i < 20; ++i) {
        app.Step();
        const std::string now = Shown(*actor);
        // Compares with the frame just before, not with the first look. Only pieces switching on
        // or off count; a new colour or material on the same pieces does not.
        changes += now != last ? 1 : 0;
        last = now;
    }
    // At least 11 of the 20 steps must differ, which leaves room for successive looks that happen
    // to show the same pieces.
    EXPECT_GT(changes, 10);
}

}  // namespace
}  // namespace Cupidora
