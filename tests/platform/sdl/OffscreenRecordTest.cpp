#include "platform/core/Time.h"
#include "support/OffscreenApp.h"
#include "support/ScratchDir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace Platform {
namespace {

// Live input from the window's event queue is recorded as the script lines that replay it: the
// window's pixels from the top-left, the frame it came in, a move and a press of one frame in one
// line.
TEST(OffscreenRecord, LiveMouseAndTouchInputIsWrittenAsScriptLines) {
    TestSupport::ScratchDir dir;
    const std::string recording = dir.File("live.jsonl");
    {
        OffscreenApp app({"--screen", "100x200", "--record", recording});
        ASSERT_TRUE(app.booted()) << app.error();
        app.DrawFrame();
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.x = 10;
        motion.motion.y = 50;
        ASSERT_EQ(SDL_PushEvent(&motion), 1) << SDL_GetError();
        SDL_Event press{};
        press.type = SDL_MOUSEBUTTONDOWN;
        press.button.button = SDL_BUTTON_LEFT;
        press.button.x = 10;
        press.button.y = 50;
        ASSERT_EQ(SDL_PushEvent(&press), 1) << SDL_GetError();
        app.DrawFrame();
        SDL_Event finger{};
        finger.type = SDL_FINGERDOWN;
        finger.tfinger.touchId = 77;
        finger.tfinger.fingerId = 5;
        finger.tfinger.x = 0.25f;
        finger.tfinger.y = 0.75f;
        ASSERT_EQ(SDL_PushEvent(&finger), 1) << SDL_GetError();
        app.DrawFrame();
    }
    std::vector<std::string> lines;
    std::ifstream in(recording);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         R"({"frame":2,"mouse":{"left":true,"x":10.0,"y":50.0}})",
                         R"({"frame":3,"touch":{"finger":0,"phase":"began","x":25.0,"y":150.0}})",
                     }));
}

}  // namespace
}  // namespace Platform
