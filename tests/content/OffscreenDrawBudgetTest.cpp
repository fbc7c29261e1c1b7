// What a steady drawn frame of the busiest scenes costs the GL: draw calls and GL calls counted
// through the off-screen driver, against the budgets a browser's WebGL can afford.
#include "content/CupidoraApp.h"
#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "support/GlCallCounter.h"
#include "support/OffscreenApp.h"
#include "support/ScriptFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace Cupidora {
namespace {

struct Budget {
    std::string scene;
    int64_t draws;     // draw calls a frame, fewer than
    int64_t glCalls;   // GL calls a frame, fewer than
    int64_t uploads;   // buffer uploads a frame (glBufferData and glBufferSubData), at most
};

void PrintTo(const Budget& budget, std::ostream* out) { *out << budget.scene; }

class OffscreenDrawBudget : public testing::TestWithParam<Budget> {};

TEST_P(OffscreenDrawBudget, SteadyFrameStaysWithinTheDrawAndCallBudget) {
    const Budget& budget = GetParam();
    // A tap at frame 120 starts the play out of its Ready card; the catalogue ignores it.
    const TestSupport::ScriptFile script(
        {R"({"frame":120,"mouse":{"left":true,"right":false,"x":90,"y":160,"wheel":0.0}})",
         R"({"frame":122,"mouse":{"left":false,"right":false,"x":90,"y":160,"wheel":0.0}})"});
    Platform::OffscreenApp app(Content::MakeApp(), {"--scene", budget.scene, "--seed", "7", "--screen",
                                                    "180x320", "--input", script.path()});
    ASSERT_TRUE(app.booted()) << app.error();
    while (!app.engine().finished() && Platform::Time::frameCount() < 240) app.engine().Step();
    ASSERT_FALSE(app.engine().finished());
    if (budget.scene == "Game") {
        const GameManager* game = GameManager::Instance();
        ASSERT_NE(game, nullptr);
        ASSERT_EQ(game->GetCurrentSequence(), GameManager::Sequence::Game);
    }
    TestSupport::GlCallCounter counter;
    constexpr int kFrames = 10;
    int64_t worstDraws = 0;
    int64_t worstCalls = 0;
    int64_t worstUploads = 0;
    std::string worstSummary;
    for (int i = 0; i < kFrames; ++i) {
        counter.Reset();
        app.engine().Step();
        const int64_t uploads = counter.calls("glBufferData") + counter.calls("glBufferSubData");
        EXPECT_EQ(counter.draws(), app.backend().drawCalls()) << "the backend's own count";
        if (counter.calls() > worstCalls) worstSummary = counter.Summary();
        worstDraws = std::max(worstDraws, counter.draws());
        worstCalls = std::max(worstCalls, counter.calls());
        worstUploads = std::max(worstUploads, uploads);
    }
    EXPECT_LT(worstDraws, budget.draws) << worstSummary;
    EXPECT_LT(worstCalls, budget.glCalls) << worstSummary;
    EXPECT_LE(worstUploads, budget.uploads) << worstSummary;
}

// Meshes: the play's actors are drawn from their batch (one draw for each texture array on a GPU;
// here, on a software GL, in parts of at most 4,000 triangles, ten in all), whose item data goes out
// as a texture; the catalogue's crowds one instanced draw a mesh, their instances in one buffer
// upload. The sprites and UI take the rest (the game's two draws and two uploads). The GL calls
// include the pacing a software GL gets: a fence and a flush for each part, about 100 of the
// catalogue's 193.
INSTANTIATE_TEST_SUITE_P(Scenes, OffscreenDrawBudget,
                         testing::Values(Budget{"Game", 16, 140, 2}, Budget{"Catalogue", 30, 220, 1}),
                         [](const testing::TestParamInfo<Budget>& b) { return b.param.scene; });

}  // namespace
}  // namespace Cupidora
