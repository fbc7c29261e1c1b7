/*
 * Sweeps the view over its whole scroll range for several seeds and measures on the screen how
 * much of each visible suitor's balloon is overlapped. World boxes are projected through the main
 * camera into Seen records, InSight picks the suitors that count, and CoveredShare compares their
 * balloons with whatever could hide them. Projection depends on where the camera stands, so the
 * view must be moved before any box is taken, and all boxes are taken again for each view.
 */
#include "PlayDriver.h"

#include "game/Balloon.h"
#include "game/Female.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Cupidora {
namespace {

using Platform::Rect;
using Platform::Vector2;
using Testing::PlayDriver;

// Something drawn on the screen, with its distance from the camera's plane.
struct Seen {
    // In pixels from the top left, so yMin is the upper edge.
    Rect box;
    // Smaller is nearer to the camera.
    float depth = 0.0f;
    std::string what;
};

// Uses the centre of the box only, so an object counts as wholly nearer or wholly farther than
// another.
float Depth(const Platform::Bounds& box) {
    return Platform::Camera::main()->WorldToScreenPoint(box.center).z;
}

// The share is of a's area, so the order of arguments matters. If a is 100 by 50 and the overlap
// 10 by 20, the result is 200 / 5000 = 0.04.
float CoveredShare(const Rect& a, const Rect& b) {
    const float w = std::min(a.xMax(), b.xMax()) - std::max(a.xMin(), b.xMin());
    const float h = std::min(a.yMax(), b.yMax()) - std::max(a.yMin(), b.yMin());
    // Boxes that are apart give a negative side. Each side is tested alone, since two negative
    // ones would multiply to a positive share.
    if (w <= 0.0f || h <= 0.0f) return 0.0f;
    return w * h / (a.width * a.height);
}

Seen BalloonOf(const Balloon& balloon, const std::string& who) {
    // The sprite of the first entry stands for the whole balloon.
    const auto* body = balloon.m_balloons[0]->GetComponent<Platform::SpriteRenderer>();
    return {PlayDriver::ScreenBoxOf(body->bounds()), Depth(body->bounds()), who + "'s balloon"};
}

Seen MeshesOf(const Platform::SceneObject& object, const std::string& who) {
    const Platform::Bounds box = PlayDriver::MeshBoundsOf(object);
    return {PlayDriver::ScreenBoxOf(box), Depth(box), who};
}

// A suitor is in sight when the top of his head is on the screen and no podium or the heroine
// stands in front of it.
bool InSight(const Rect& suitor, const std::vector<Seen>& stage, float screenWidth) {
    // For a suitor seen from 200 to 600 this point lies at 220, just inside his box.
    const Vector2 head{suitor.center().x, suitor.yMin() + 0.05f * suitor.height};
    if (head.x < 0.0f || head.x > screenWidth) return false;
    return std::none_of(stage.begin(), stage.end(), [&](const Seen& s) { return s.box.Contains(head); });
}

// Every suitor in sight shows a balloon that nothing covers, wherever the view stands: neither
// another balloon nor anything in front of it (a suitor of the front row, a podium, the heroine).
// Boxes are larger than what they hold, so a small share is let pass.
TEST(CrowdBalloons, EverySuitorInSightShowsABalloonNothingCovers) {
    constexpr float kLetPass = 0.03f;
    for (const char* seed : {"7", "11", "23", "42", "2024"}) {
        SCOPED_TRACE(std::string("seed ") + seed);
        PlayDriver play({"--seed", seed, "--screen", "547x972"});
        play.ToGame();
        ASSERT_EQ(play.sequence(), GameManager::Sequence::Game);
        Platform::Transform& camera = Platform::Camera::main()->transform();
        const CameraController& controller = PlayDriver::camera();
        Female& heroine = *play.roster().female();
        float worst = 0.0f;
        for (float x = controller.m_moveLimitLeft; x <= controller.m_moveLimitRight; x += 0.25f) {
            // No frame is stepped during the sweep, so the crowd stands still and only the view
            // differs from one x to the next.
            camera.position({x, camera.position().y, camera.position().z});
            std::vector<Seen> stage;
            for (StageTable* table : {play.game().stageTableFemale(), play.game().stageTableMale()})
                stage.push_back({PlayDriver::ScreenBoxOf(
                                     table->gameObject().GetComponent<Platform::MeshRenderer>()->bounds()),
                                 Depth(table->gameObject().GetComponent<Platform::MeshRenderer>()->bounds()),
                                 "a podium"});
            stage.push_back(MeshesOf(heroine.gameObject(), "the heroine"));
            std::vector<Seen> suitors;
            // The heroine's balloon takes index 0, which puts the balloon of suitor id at id + 1
            // below.
            std::vector<Seen> balloons{BalloonOf(*heroine.m_balloon, "the heroine")};
            for (size_t id = 0; id < play.roster().maleList().size(); ++id) {
                const Male& male = play.suitor(id);
                ASSERT_TRUE(male.m_balloon->gameObject().activeInHierarchy());
                suitors.push_back(MeshesOf(male.gameObject(), "suitor " + std::to_string(id)));
                balloons.push_back(BalloonOf(*male.m_balloon, "suitor " + std::to_string(id)));
            }
            for (size_t id = 0; id < suitors.size(); ++id) {
                // 547 is the width given to --screen above, and the two must change together.
                if (!InSight(suitors[id].box, stage, 547.0f)) continue;
                const Seen& mine = balloons[id + 1];
                // Holds pointers into vectors that are complete by now; adding to those vectors
                // later could leave the pointers dangling.
                std::vector<const Seen*> covers;
                for (const Seen& other : balloons)
                    if (&other != &mine) covers.push_back(&other);
                for (const Seen& thing : stage) covers.push_back(&thing);
                // His own body is left out, and other suitors count only when nearer than the
                // balloon. Balloons and the stage count at any depth.
                for (size_t other = 0; other < suitors.size(); ++other)
                    if (other != id && suitors[other].depth < mine.depth) covers.push_back(&suitors[other]);
                for (const Seen* cover : covers) {
                    const float share = CoveredShare(mine.box, cover->box);
                    worst = std::max(worst, share);
                    EXPECT_LE(share, kLetPass)
                        << mine.what << " is covered by " << cover->what << " with the view at x " << x;
                }
            }
        }
        // Keeps the largest share for each seed in the test report, so the margin left under
        // kLetPass can be read even when the test passes.
        RecordProperty(std::string("worst_cover_seed_") + seed, std::to_string(worst));
    }
}

}  // namespace
}  // namespace Cupidora
