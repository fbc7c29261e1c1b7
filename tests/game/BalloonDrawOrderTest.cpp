#include "PlayDriver.h"

#include "content/CupidoraApp.h"
#include "game/Balloon.h"
#include "game/CharacterManager.h"
#include "game/GameManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "support/OffscreenApp.h"
#include "support/ScriptFile.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Cupidora {
namespace {

using Platform::Vector2;
using Platform::Vector3;
using Testing::PlayDriver;

int Difference(Platform::Color32 a, Platform::Color32 b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Two balloons seen one behind the other, the far one's icon behind the near one's body: the near
// balloon draws whole over the far one, so inside its body nothing of the far one shows.
TEST(OffscreenCrowdBalloons, ANearerBalloonCoversAFartherOneIconAndAll) {
    // Taps the ready window once the screen has faded in.
    const TestSupport::ScriptFile script({R"({"frame":60,"mouse":{"left":true,"x":360,"y":640}})",
                                          R"({"frame":61,"mouse":{"left":false,"x":360,"y":640}})"});
    Platform::OffscreenApp app(Content::MakeApp(), {"--scene", "Game", "--seed", "7", "--screen", "720x1280",
                                                    "--input", script.path()});
    ASSERT_TRUE(app.booted()) << app.error();
    for (int i = 0; i < 70; ++i) app.engine().Step();
    GameManager& game = *GameManager::Instance();
    ASSERT_EQ(game.GetCurrentSequence(), GameManager::Sequence::Game);
    // No hobby changes while the two pictures are taken.
    game.m_hobbyChangeTIme = 1000.0f;

    Platform::Camera& camera = *Platform::Camera::main();
    const CharacterManager& roster = *CharacterManager::Instance();
    Male& nearMale = *roster.maleList()[1].get();
    Male& farMale = *roster.maleList()[3].get();
    camera.transform().position(
        {farMale.transform().position().x, camera.transform().position().y, camera.transform().position().z});
    const Vector2 farIconSeen =
        PlayDriver::ScreenOf(farMale.m_balloon->m_hobbyIcon[0]->transform().position());

    // The near suitor steps out of the crowd toward the camera, until the far icon is seen on the
    // left of his balloon's body, clear of his own icon.
    nearMale.transform().position(nearMale.transform().position() - Vector3{0.0f, 0.0f, 1.5f});
    const auto* nearBody = nearMale.m_balloon->m_balloons[0]->GetComponent<Platform::SpriteRenderer>();
    const Platform::Bounds bounds = nearBody->bounds();
    const Vector3 spot{bounds.min().x + 0.3f * bounds.size.x, bounds.center.y, bounds.center.z};
    const float depth = camera.WorldToScreenPoint(spot).z;
    const Vector3 aim = camera.ScreenToWorldPoint(
        {farIconSeen.x, static_cast<float>(Platform::Screen::height()) - farIconSeen.y, depth});
    nearMale.transform().position(nearMale.transform().position() + (aim - spot));
    const Platform::Rect body = PlayDriver::ScreenBoxOf(nearBody->bounds());
    ASSERT_TRUE(body.Contains(farIconSeen));

    const Platform::FrameCapture both = app.DrawFrame();
    farMale.m_balloon->gameObject().SetActive(false);
    const Platform::FrameCapture nearOnly = app.DrawFrame();
    ASSERT_FALSE(both.empty());
    ASSERT_FALSE(nearOnly.empty());

    // The body's middle, clear of its bumpy rim; the capture counts rows from the bottom.
    int differing = 0;
    int probed = 0;
    const auto at = [](float from, float share, float size) { return static_cast<int>(from + share * size); };
    for (int y = at(body.yMin(), 0.3f, body.height); y < at(body.yMin(), 0.7f, body.height); ++y) {
        for (int x = at(body.xMin(), 0.25f, body.width); x < at(body.xMin(), 0.75f, body.width); ++x) {
            const int row = both.height - 1 - y;
            ++probed;
            differing += Difference(both.At(x, row), nearOnly.At(x, row)) > 30 ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0) << "of " << probed << " pixels in the near balloon's body";
}

}  // namespace
}  // namespace Cupidora
