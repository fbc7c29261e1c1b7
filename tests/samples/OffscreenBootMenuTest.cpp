#include "content/CupidoraApp.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "samples/BootScene.h"
#include "support/OffscreenApp.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace Boot {
namespace {

void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

void Button(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    Push(e);
}

// A real mouse's press and release that reach SDL's queue within one frame, as a quick click does.
TEST(OffscreenBootMenuClick, AClickWhosePressAndReleaseShareAFrameLoadsItsScene) {
    Platform::OffscreenApp app(Cupidora::Content::MakeApp(), {"--scene", "Boot", "--screen", "720x1280"});
    ASSERT_TRUE(app.booted()) << app.error();
    Platform::SceneObject::Find("BootScene")->GetComponent<BootScene>()->m_menuTable = {{"Game", "Game"},
                                                                                        {"Logo", "Logo"}};
    app.DrawFrame();
    // The second row: Logo, from y 80 + 560 to 80 + 1120.
    Button(SDL_MOUSEBUTTONDOWN, 360, 900);
    Button(SDL_MOUSEBUTTONUP, 360, 900);
    for (int i = 0; i < 3; ++i) app.DrawFrame();
    EXPECT_EQ(Platform::SceneManager::ActiveSceneName(), "Logo");
}

}  // namespace
}  // namespace Boot
