// The frames that start the play (the ready window's tap turning the sequence to Game, and the few
// after it, which first show the balloons, their icons and the clock) make no texture and compile
// nothing: what they show was made ready while the scene loaded, after the boot's first frame or
// during a reload.
#include "content/CupidoraApp.h"
#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "support/GlCallCounter.h"
#include "support/OffscreenApp.h"
#include "support/ScriptFile.h"

#include <gtest/gtest.h>

#include <string>

namespace Cupidora {
namespace {

bool InGame() {
    const GameManager* game = GameManager::Instance();
    return game != nullptr && game->GetCurrentSequence() == GameManager::Sequence::Game;
}

class OffscreenPlayStart : public testing::TestWithParam<bool> {};

TEST_P(OffscreenPlayStart, TheFramesThatStartThePlayMakeNoTextureAndCompileNothing) {
    const bool reload = GetParam();
    // Taps on the ready window: the boot's play at frame 120, the reloaded one's at frame 400.
    const TestSupport::ScriptFile script(
        {R"({"frame":120,"mouse":{"left":true,"right":false,"x":90,"y":160,"wheel":0.0}})",
         R"({"frame":122,"mouse":{"left":false,"right":false,"x":90,"y":160,"wheel":0.0}})",
         R"({"frame":400,"mouse":{"left":true,"right":false,"x":90,"y":160,"wheel":0.0}})",
         R"({"frame":402,"mouse":{"left":false,"right":false,"x":90,"y":160,"wheel":0.0}})"});
    Platform::OffscreenApp app(Content::MakeApp(),
                               {"--scene", "Game", "--seed", "7", "--screen", "180x320", "--input", script.path()});
    ASSERT_TRUE(app.booted()) << app.error();
    Platform::Engine& engine = app.engine();
    if (reload) {
        while (!engine.finished() && !InGame()) engine.Step();
        // The play goes on a while, then the scene loads again, as the final window's tap does.
        while (!engine.finished() && Platform::Time::frameCount() < 300) engine.Step();
        ASSERT_NE(engine.RequestSceneLoad("Game"), nullptr);
        engine.Step();
        ASSERT_FALSE(InGame());
    }
    TestSupport::GlCallCounter counter;
    while (!engine.finished() && Platform::Time::frameCount() < 700) {
        counter.Reset();
        engine.Step();
        if (InGame()) break;
    }
    ASSERT_TRUE(InGame()) << "the tap did not start the play";
    // The turn's frame, then the frames that first show what the play brings.
    for (int i = 0; i < 10; ++i) engine.Step();
    for (const char* call : {"glTexImage2D", "glGenerateMipmap", "glCompileShader", "glLinkProgram"}) {
        EXPECT_EQ(counter.calls(call), 0) << call << "\n" << counter.Summary();
    }
}

INSTANTIATE_TEST_SUITE_P(Loads, OffscreenPlayStart, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& p) { return p.param ? "Reload" : "Boot"; });

}  // namespace
}  // namespace Cupidora
