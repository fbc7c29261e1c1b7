/*
 * Boots the app headless at chosen screen sizes and checks how RenderManager maps between screen
 * pixels and the 1184 x 792 base area. The mapping is read through static calls and holds values
 * only once the first frame has run, so a test steps the app before it expects real numbers. A
 * table drives the point mapping; single tests cover resizing and rectangles.
 */
#include "app/RenderManager.h"
#include "content/CupidoraApp.h"
#include "platform/core/Screen.h"
#include "platform/harness/HeadlessApp.h"

#include <gtest/gtest.h>

#include <cmath>

namespace BaseSystem {
namespace {

using Platform::HeadlessApp;
using Platform::Vector2;
using Platform::Vector3;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// One screen size and what it should give. The scale is app units per pixel, so appPoint =
// screenPoint * scale - offset, with z dropped: 960 * 0.7333333 - 113.96 = 590.04.
struct MappingCase {
    const char* screen;
    float scale;
    Vector2 offset;
    Vector3 screenPoint;
    Vector3 appPoint;
};

class RenderMapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(RenderMapping, FitsTheBaseAreaIntoTheScreen) {
    const MappingCase& c = GetParam();
    HeadlessApp app(Cupidora::Content::MakeApp(), {"--scene", "Empty", "--screen", c.screen});
    app.Step();
    EXPECT_NEAR(RenderManager::renderingScale(), c.scale, 1e-5f);
    EXPECT_NEAR(RenderManager::offset().x, c.offset.x, 1e-3f);
    EXPECT_NEAR(RenderManager::offset().y, c.offset.y, 1e-3f);
    const Platform::Rect r = RenderManager::renderingRect();
    EXPECT_NEAR(r.xMin(), -c.offset.x, 1e-3f);
    EXPECT_NEAR(r.yMin(), -c.offset.y, 1e-3f);
    EXPECT_NEAR(r.xMax(), 1184.0f + c.offset.x, 1e-3f);
    EXPECT_NEAR(r.yMax(), 792.0f + c.offset.y, 1e-3f);
    ExpectNear(RenderManager::ScreenToAppPosition(c.screenPoint), c.appPoint);
    // The inverse gives the pixel back, without its z.
    ExpectNear(RenderManager::AppToScreenPosition(RenderManager::ScreenToAppPosition(c.screenPoint)),
               {c.screenPoint.x, c.screenPoint.y, 0.0f}, 1e-2f);
    // EngineToAppPosition measures y from the opposite screen edge, hence the mirrored y; the 7 in
    // z must not reach the result.
    const float h = static_cast<float>(Platform::Screen::height());
    ExpectNear(RenderManager::EngineToAppPosition({c.screenPoint.x, h - c.screenPoint.y, 7.0f}), c.appPoint);
}

// The offsets follow from the aspect 1.49, not from 1184 / 792: (1920 * 0.7333333 - 792 * 1.49) /
// 2 = 113.96. So even a 1184x792 screen has an offset of 1.96.
INSTANTIATE_TEST_SUITE_P(
    Screens, RenderMapping,
    ::testing::Values(MappingCase{"1920x1080", 0.7333333f, {113.96002f, 0}, {960, 540, 5}, {590.04f, 396, 0}},
                      MappingCase{
                          "1920x1080", 0.7333333f, {113.96002f, 0}, {1920, 1080, 0}, {1294.04f, 792, 0}},
                      MappingCase{"1080x1920", 1.0962963f, {0, 655.129f}, {0, 0, 0}, {0, -655.129f, 0}},
                      MappingCase{"1184x792", 1.0f, {1.96002f, 0}, {0, 0, 0}, {-1.96002f, 0, 0}}));

TEST(RenderManagerParameters, AreFixedBeforeTheFirstFrameAndKeptAfterAResize) {
    HeadlessApp app(Cupidora::Content::MakeApp(), {"--scene", "Empty", "--screen", "1920x1080"});
    // Before its first frame the mapping is still empty.
    EXPECT_EQ(RenderManager::renderingScale(), 0.0f);
    EXPECT_EQ(RenderManager::ScreenToAppPosition({100, 100, 0}), (Vector3{0, 0, 0}));
    // The inverse divides by the scale, which is still 0 here.
    EXPECT_FALSE(std::isfinite(RenderManager::AppToScreenPosition(Vector2{10, 10}).x));
    app.Step();
    // Fitting the new size would give 1.0962963; the first frame's scale must stay.
    Platform::Screen::SetSize(1080, 1920);
    app.Step(3);
    EXPECT_NEAR(RenderManager::renderingScale(), 0.7333333f, 1e-5f);
}

TEST(RenderManagerRects, MakeScreenRectMapsBothCorners) {
    HeadlessApp app(Cupidora::Content::MakeApp(), {"--scene", "Empty", "--screen", "1080x1920"});
    app.Step();
    const Platform::Rect r = RenderManager::MakeScreenRect(0, 0, 1184, 792);
    EXPECT_NEAR(r.x, 0.0f, 1e-2f);
    EXPECT_NEAR(r.y, 655.129f / 1.0962963f, 1e-2f);
    EXPECT_NEAR(r.width, 1080.0f, 1e-2f);
    EXPECT_NEAR(r.height, 792.0f / 1.0962963f, 1e-2f);
}

}  // namespace
}  // namespace BaseSystem
