/*
 * Checks the camera's mapping between world points, screen pixels and rays, and the rules for
 * choosing and configuring cameras. The fixture boots an app with a 720 × 1280 screen and hands
 * each test the scene's main camera, still unmoved. Expected pixels follow from the 60° vertical
 * view, and most conversions are also run backwards, so the two directions must agree. One test
 * passes a camera ray on to physics, which ties the pixel mapping to the colliders.
 */
#include "content/CupidoraApp.h"
#include "platform/core/SceneObject.h"
#include "platform/harness/HeadlessApp.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace Platform {
namespace {

// Tangent of half the 60° vertical view: the picture's half height at depth 1.
constexpr float kTan30 = 0.57735027f;
// Width over height, 0.5625, so the picture's half width at depth 1 is about 0.325.
constexpr float kAspect = 720.0f / 1280.0f;

// The tolerance applies per axis. For screen points that means pixels in x and y but world units
// of depth in z.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// GoogleTest builds a new fixture for each test, so moving or disabling the camera in one test
// does not reach the next.
class CameraTest : public ::testing::Test {
protected:
    // The "Empty" scene: its "Main Camera" at the origin looking along +z.
    HeadlessApp app{Cupidora::Content::MakeApp(), {"--screen", "720x1280"}};
    // Points at a camera of the app's scene and is not owned here. It is set in SetUp, after the
    // boot has succeeded.
    Camera* camera = nullptr;

    // A failed ASSERT here keeps the test body from running, so the tests can use camera without a
    // null check.
    void SetUp() override {
        ASSERT_TRUE(app.booted()) << app.error();
        camera = Camera::main();
        ASSERT_NE(camera, nullptr);
        ASSERT_EQ(camera->gameObject().name(), "Main Camera");
    }
};

TEST_F(CameraTest, UnrotatedCameraMapsTheFrustumEdgesToTheScreenEdges) {
    EXPECT_EQ(camera->pixelWidth(), 720);
    EXPECT_EQ(camera->pixelHeight(), 1280);
    EXPECT_FLOAT_EQ(camera->aspect(), kAspect);

    // Pixels count from the bottom-left corner, which puts the centre of 720 × 1280 at (360, 640).
    const Ray centre = camera->ScreenPointToRay({360, 640, 0});
    ExpectNear(centre.direction(), {0, 0, 1}, 1e-6f, "centre ray direction");
    ExpectNear(centre.origin(), {0, 0, 0.3f}, 1e-6f, "centre ray starts on the near plane");

    // A 60° vertical view: at depth d the picture spans ±d·tan 30° up and ±d·tan 30°·aspect across.
    struct Case {
        const char* label;
        Vector3 world;
        Vector3 screen;
    };
    const float d = 5.0f;
    // With d = 5 the top edge is at y = 5 · 0.577 ≈ 2.887 and the right edge at x ≈ 2.887 · 0.5625
    // ≈ 1.624. Screen z is the depth in world units, not a 0-to-1 value.
    const Case cases[] = {
        {"ahead", {0, 0, d}, {360, 640, d}},
        {"right edge", {d * kTan30 * kAspect, 0, d}, {720, 640, d}},
        {"top edge", {0, d * kTan30, d}, {360, 1280, d}},
        {"bottom-left corner", {-d * kTan30 * kAspect, -d * kTan30, d}, {0, 0, d}},
        {"half way up, far", {0, 100 * kTan30 * 0.5f, 100}, {360, 960, 100}},
        {"behind keeps a negative depth", {0, 0, -2}, {360, 640, -2}},
    };
    for (const Case& c : cases) {
        ExpectNear(camera->WorldToScreenPoint(c.world), c.screen, 1e-2f, c.label);
        // Only points in front of the camera are mapped back to the world.
        if (c.screen.z > 0) ExpectNear(camera->ScreenToWorldPoint(c.screen), c.world, 1e-4f, c.label);
    }
    const Ray corner = camera->ScreenPointToRay({720, 1280, 0});
    ExpectNear(corner.direction(), Vector3{kTan30 * kAspect, kTan30, 1}.normalized(), 1e-5f, "corner ray");
}

TEST_F(CameraTest, MovedAndTurnedCameraRoundTripsAndKeepsItsSides) {
    Transform& t = camera->transform();
    t.position({2, -1, 3});
    t.eulerAngles({20, 35, 10});
    // The points run from the near plane at 0.3 to the far plane at 1000, and the last one lies
    // outside the screen, where the mapping must still hold.
    const Vector3 screens[] = {
        {360, 640, 1}, {0, 0, 0.3f}, {720, 1280, 50}, {100, 900, 7.5f}, {-50, 1500, 1000}};
    for (const Vector3& s : screens) {
        const std::string label = std::to_string(s.x) + "," + std::to_string(s.y) + "," + std::to_string(s.z);
        const Vector3 world = camera->ScreenToWorldPoint(s);
        // Screen z measures along the view direction, not the straight distance to the point, so
        // the offset is projected on forward. The tolerance grows with depth: 0.0003 at 0.3 and 1
        // at 1000.
        EXPECT_NEAR(Vector3::Dot(world - t.position(), t.forward()), s.z, 1e-3f * s.z)
            << "depth is along forward " << label;
        ExpectNear(camera->WorldToScreenPoint(world), s, 2e-2f, label);
        const Ray ray = camera->ScreenPointToRay(s);
        ExpectNear(ray.direction(), (world - t.position()).normalized(), 1e-5f, "ray through " + label);
        // The ray starts on the near plane whatever z the screen point carries; its line still
        // passes through the camera's position.
        EXPECT_NEAR(Vector3::Dot(ray.origin() - t.position(), t.forward()), 0.3f, 1e-5f) << label;
    }

    // Turned a quarter right (+z toward +x): +x is straight ahead and -z is to the right.
    t.position({0, 0, 0});
    t.eulerAngles({0, 90, 0});
    struct Side {
        const char* label;
        Vector3 world;
        int dx;  // sign of screen x − centre
        int dy;  // sign of screen y − centre (bottom-left origin: up is positive)
    };
    const Side sides[] = {
        {"ahead", {5, 0, 0}, 0, 0},
        {"right of the view", {5, 0, -1}, 1, 0},
        {"left of the view", {5, 0, 1}, -1, 0},
        {"above", {5, 1, 0}, 0, 1},
        {"below and right", {5, -1, -1}, 1, -1},
    };
    // Offsets under 0.001 pixel count as centred, so rounding noise does not read as a side.
    auto sign = [](float v) { return std::fabs(v) < 1e-3f ? 0 : (v > 0 ? 1 : -1); };
    for (const Side& s : sides) {
        const Vector3 p = camera->WorldToScreenPoint(s.world);
        EXPECT_EQ(sign(p.x - 360), s.dx) << s.label;
        EXPECT_EQ(sign(p.y - 640), s.dy) << s.label;
        // Each point has x = 5, so moving it sideways or up must leave the depth unchanged.
        EXPECT_NEAR(p.z, 5.0f, 1e-4f) << s.label;
    }
}

TEST_F(CameraTest, RayThroughAnObjectsPixelHitsItsCollider) {
    camera->transform().position({1, 4, -6});
    camera->transform().LookAt({0, 0, 0});
    SceneObject& target = SceneObject::Create("target");
    // Off the line of sight towards the origin, so the object's pixel is not simply the screen
    // centre.
    target.transform().position({0.7f, 0.2f, 1.5f});
    target.transform().eulerAngles({10, 30, 0});
    target.AddComponent<BoxCollider>().size({0.2f, 0.2f, 0.2f});
    const Vector3 pixel = camera->WorldToScreenPoint(target.transform().position());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(camera->ScreenPointToRay(pixel), hit));
    EXPECT_EQ(hit.gameObject(), &target);
    EXPECT_GT(hit.distance, 0.0f);
    // The ray starts on the near plane, so the box's centre is about 8.11 along it while its depth
    // is about 8.31. The hit on the box's surface comes earlier still.
    EXPECT_LT(hit.distance, pixel.z);
}

TEST_F(CameraTest, ViewportRectNarrowsThePictureToItsPart) {
    // The right half of the screen: pixels 360 to 720 across, so its centre is x = 540. Screen
    // points stay in full-screen pixels and are not counted from the viewport's edge.
    camera->rect({0.5f, 0, 0.5f, 1});
    EXPECT_EQ(camera->pixelWidth(), 360);
    EXPECT_FLOAT_EQ(camera->aspect(), 360.0f / 1280.0f);
    ExpectNear(camera->WorldToScreenPoint({0, 0, 5}), {540, 640, 5}, 1e-3f, "viewport centre");
    ExpectNear(camera->ScreenPointToRay({540, 640, 0}).direction(), {0, 0, 1}, 1e-6f, "viewport centre ray");
}

TEST_F(CameraTest, MainSkipsDisabledUntaggedAndInactiveAndAllCamerasSortByDepth) {
    SceneObject& second = SceneObject::Create("Second");
    second.tag("MainCamera");
    Camera& backup = second.AddComponent<Camera>();
    backup.depth(-1);
    SceneObject& other = SceneObject::Create("Overlay");
    Camera& overlay = other.AddComponent<Camera>();
    overlay.depth(5);

    EXPECT_EQ(Camera::main(), camera) << "the first tagged one";
    // The backup camera was made later but comes first, because its depth of -1 is the lowest.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{&backup, camera, &overlay}));
    camera->enabled(false);
    EXPECT_EQ(Camera::main(), &backup);
    second.SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr) << "an untagged camera is never the main one";
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{&overlay}));
    // Made active again before the destroy, so that the null main camera below is due to the
    // destroy and not to the inactive object.
    second.SetActive(true);
    SceneObject::Destroy(&second);
    app.Step();
    EXPECT_EQ(Camera::main(), nullptr);
    camera->enabled(true);
    EXPECT_EQ(Camera::main(), camera);
}

TEST_F(CameraTest, RefusesClipPlanesBehindTheCameraAndClampsTheFieldOfView) {
    camera->nearClipPlane(0);
    camera->farClipPlane(-5);
    // Refused values leave the old planes in place, whereas the field of view below is clamped to
    // 179 and stored.
    EXPECT_EQ(camera->nearClipPlane(), 0.3f);
    EXPECT_EQ(camera->farClipPlane(), 1000.0f);
    EXPECT_TRUE(app.LogContains("near clip plane", LogLevel::Error));
    camera->fieldOfView(500);
    EXPECT_EQ(camera->fieldOfView(), 179.0f);
    // Back to an ordinary angle, so the check that follows is about the clip planes alone.
    camera->fieldOfView(60);
    camera->nearClipPlane(2000);  // beyond the far plane: the projection must stay finite
    const Vector3 p = camera->WorldToScreenPoint({1, 1, 3000});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    for (float v : camera->projectionMatrix().m) EXPECT_TRUE(std::isfinite(v));
}

}  // namespace
}  // namespace Platform
