/*
 * Builds small scenes of colliders in a headless app and checks what physics ray casts report
 * about them. Objects are placed by world position, rotation and scale and given a collider, then
 * rays are cast and the returned hit is compared with values worked out by hand from the geometry.
 * The first test covers filtering, ordering and shape maths, the second what becomes of hits and
 * casts after a destroy, the third rejected input. Each test makes its own app before it creates
 * any object.
 */
#include "platform/core/SceneObject.h"
#include "platform/harness/HeadlessApp.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestApps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Platform {
namespace {

using TestSupport::BareApp;

// Takes the rotation in degrees. Returns the new object by reference, so a call can be nested
// inside AddBox or chained into AddComponent.
SceneObject& Place(const std::string& name, Vector3 position, Vector3 euler = {},
                   Vector3 scale = Vector3::one()) {
    SceneObject& o = SceneObject::Create(name);
    o.transform().position(position);
    o.transform().eulerAngles(euler);
    o.transform().localScale(scale);
    return o;
}

// The size is in local units: the transform's scale multiplies it, so a default box on an object
// scaled {2, 1, 1} is 2 wide in the world.
BoxCollider& AddBox(SceneObject& o, Vector3 size = Vector3::one()) {
    BoxCollider& box = o.AddComponent<BoxCollider>();
    box.size(size);
    return box;
}

// Compares axis by axis, so the tolerance bounds each component and not the length of the
// difference. A mismatch is recorded and the test goes on.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// As a maximum distance this means no limit.
constexpr float kInf = std::numeric_limits<float>::infinity();
// Both sin 45° and cos 45°, for the rays and normals of the box turned by 45°.
constexpr float kHalfRoot2 = 0.70710678f;

// One ray and the hit it should give. For an expected miss the loop stops before it reads distance
// and normal, so those rows leave them zero.
struct CastCase {
    const char* label;
    Vector3 origin;
    Vector3 direction;
    int32_t mask;
    float maxDistance;
    const char* expected;  // "" for a miss
    float distance;
    Vector3 normal;
};

// One world, many rays: every filter and every shape is asked through Physics::Raycast.
TEST(Physics, RaycastFindsTheNearestHitThatPassesTheFilters) {
    HeadlessApp app(BareApp(), {"--screen", "720x1280"});
    ASSERT_TRUE(app.booted()) << app.error();
    // "far" is made first, so the nearest hit cannot come from list order.
    AddBox(Place("far", {0, 0, 10}));
    AddBox(Place("near", {0, 0, 5}));
    SceneObject& suitor = Place("layer10", {3, 0, 5});
    suitor.layer(10);
    AddBox(suitor);
    // The same ray is cast at this box twice: the default mask must leave its layer out and
    // kAllLayers must bring it back.
    SceneObject& ignored = Place("ignored", {-3, 0, 5});
    ignored.layer(Physics::kIgnoreRaycastLayer);
    AddBox(ignored);
    // This box and the disabled one are cast at with kAllLayers, so the layer mask cannot be the
    // reason for the miss.
    SceneObject& inactive = Place("inactive", {0, 3, 5});
    AddBox(inactive);
    inactive.SetActive(false);
    AddBox(Place("disabled", {0, -3, 5})).enabled(false);
    // Half of size 2 puts the near face at 1e6 - 1, which tests precision at long range.
    AddBox(Place("distant", {6, 0, 1e6f}), {2, 2, 2});
    // A 2 × 1 footprint turned 45° about y: the ray along z enters through the local -z face.
    AddBox(Place("rotated", {10, 0, 5}, {0, 45, 0}, {2, 1, 1}));
    // Radius 0.5 under a world scale whose largest axis is 3: radius 1.5.
    Place("sphere", {0, 0, -10}, {}, {1, 3, 2}).AddComponent<SphereCollider>();
    // Along z, radius 0.5 · 2 = 1, height 4: core segment from z = -1 to 1.
    CapsuleCollider& capsule = Place("capsule", {0, 10, 0}, {}, {2, 1, 1}).AddComponent<CapsuleCollider>();
    capsule.direction(2);
    capsule.height(4);
    app.Step();

    const int32_t def = Physics::kDefaultRaycastLayers;
    // Distances run from the ray's origin to the surface. Sphere off-centre: at x = 1.2 with
    // radius 1.5 the half chord is √(2.25 - 1.44) = 0.9, so the hit is at 10 - 0.9 = 9.1 with
    // normal (1.2, 0, 0.9) / 1.5. Capsule cap from below: z = 1.5 is 0.5 past the core's end, so
    // the surface lies √(1 - 0.25) ≈ 0.866 under the axis. A start inside a shape gives distance 0
    // and a normal pointing back against the ray.
    const CastCase cases[] = {
        {"nearest of two boxes", {0, 0, 0}, {0, 0, 1}, def, kInf, "near", 4.5f, {0, 0, -1}},
        {"limit short of the box", {0, 0, 0}, {0, 0, 1}, def, 4.0f, "", 0, {}},
        {"starts inside", {0, 0, 5}, {0, 0, 1}, def, kInf, "near", 0.0f, {0, 0, -1}},
        {"backwards from behind", {0, 0, 20}, {0, 0, -1}, def, kInf, "far", 9.5f, {0, 0, 1}},
        {"layer 10 in its own mask", {3, 0, 0}, {0, 0, 1}, 1 << 10, kInf, "layer10", 4.5f, {0, 0, -1}},
        {"layer 10 masked out", {3, 0, 0}, {0, 0, 1}, ~(1 << 10), kInf, "", 0, {}},
        {"other layers only", {0, 0, 0}, {0, 0, 1}, 1 << 10, kInf, "", 0, {}},
        {"ignore layer under default", {-3, 0, 0}, {0, 0, 1}, def, kInf, "", 0, {}},
        {"ignore layer under all",
         {-3, 0, 0},
         {0, 0, 1},
         Physics::kAllLayers,
         kInf,
         "ignored",
         4.5f,
         {0, 0, -1}},
        {"inactive object", {0, 3, 0}, {0, 0, 1}, Physics::kAllLayers, kInf, "", 0, {}},
        {"disabled collider", {0, -3, 0}, {0, 0, 1}, Physics::kAllLayers, kInf, "", 0, {}},
        {"a million units away", {6, 0, 0}, {0, 0, 1}, def, kInf, "distant", 1e6f - 1.0f, {0, 0, -1}},
        {"rotated and scaled box",
         {10, 0, 0},
         {0, 0, 1},
         def,
         kInf,
         "rotated",
         5.0f - kHalfRoot2,
         {-kHalfRoot2, 0, -kHalfRoot2}},
        {"rotated box end face",
         Vector3{10, 0, 5} - Vector3{kHalfRoot2, 0, -kHalfRoot2} * 10.0f,
         {kHalfRoot2, 0, -kHalfRoot2},
         def,
         kInf,
         "rotated",
         9.0f,
         {-kHalfRoot2, 0, kHalfRoot2}},
        {"sphere head-on", {0, 0, 0}, {0, 0, -1}, def, kInf, "sphere", 8.5f, {0, 0, 1}},
        {"sphere off-centre", {1.2f, 0, 0}, {0, 0, -1}, def, kInf, "sphere", 9.1f, {0.8f, 0, 0.6f}},
        {"starts inside the sphere", {0, 0.5f, -10}, {0, 0, -1}, def, kInf, "sphere", 0.0f, {0, 0, 1}},
        {"capsule side", {0, 0, 0}, {0, 1, 0}, def, kInf, "capsule", 9.0f, {0, -1, 0}},
        {"capsule cap end-on", {0, 10, -10}, {0, 0, 1}, def, kInf, "capsule", 8.0f, {0, 0, -1}},
        {"capsule cap from below",
         {0, 0, 1.5f},
         {0, 1, 0},
         def,
         kInf,
         "capsule",
         10.0f - 0.8660254f,
         {0, -0.8660254f, 0.5f}},
        {"starts inside the capsule cap", {0, 10, 1.9f}, {1, 0, 0}, def, kInf, "capsule", 0.0f, {-1, 0, 0}},
        {"capsule missed past its cap", {0, 0, 2.1f}, {0, 1, 0}, def, kInf, "", 0, {}},
    };
    for (const CastCase& c : cases) {
        RaycastHit hit;
        const bool found = Physics::Raycast(Ray(c.origin, c.direction), hit, c.maxDistance, c.mask);
        const std::string expected = c.expected;
        // Fatal on a wrong outcome, because the hit's fields are worth reading only after a cast
        // that found something.
        ASSERT_EQ(found, !expected.empty()) << c.label;
        if (!found) continue;
        ASSERT_NE(hit.gameObject(), nullptr) << c.label;
        EXPECT_EQ(hit.gameObject()->name(), expected) << c.label;
        EXPECT_EQ(hit.transform(), &hit.gameObject()->transform()) << c.label;
        // Neighbouring floats near 1e6 are 0.0625 apart, so the distant box needs a looser bound
        // than the others.
        const float tolerance = c.distance > 1000.0f ? 0.25f : 1e-4f;
        EXPECT_NEAR(hit.distance, c.distance, tolerance) << c.label;
        // The expected point is built from the expected distance, so the hit's point and distance
        // must agree with each other too.
        ExpectNear(hit.point, Ray(c.origin, c.direction).GetPoint(c.distance), tolerance, c.label);
        ExpectNear(hit.normal, c.normal, 1e-4f, c.label);
    }

    // "far" was created first, so this result shows sorting by distance and not creation order.
    // The sphere at z = -10 is behind the origin and stays out.
    std::vector<std::string> order;
    for (const RaycastHit& h : Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1})))
        order.push_back(h.gameObject()->name());
    EXPECT_EQ(order, (std::vector<std::string>{"near", "far"}));
}

// Both destroys are followed by a Step before anything is checked, so the test says nothing about
// casts made between the two calls.
TEST(Physics, DestroyedColliderIsMissedOnceItIsGoneAndItsHitReadsNull) {
    HeadlessApp app(BareApp());
    ASSERT_TRUE(app.booted()) << app.error();
    SceneObject& whole = Place("whole", {0, 0, 5});
    AddBox(whole);
    BoxCollider& part = AddBox(Place("part", {0, 0, 8}));
    const Ray ray({0, 0, 0}, {0, 0, 1});

    RaycastHit kept;
    ASSERT_TRUE(Physics::Raycast(ray, kept));
    EXPECT_EQ(kept.gameObject(), &whole);
    SceneObject::Destroy(&whole);
    app.Step();
    EXPECT_EQ(kept.collider(), nullptr) << "a hit kept past its collider reads as no collider";
    EXPECT_EQ(kept.gameObject(), nullptr);

    RaycastHit hit;
    // With the box at z = 5 gone, the same ray now reaches the one at z = 8 behind it.
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider(), &part);
    SceneObject::Destroy(&part);  // the component alone; its object stays
    app.Step();
    EXPECT_FALSE(Physics::Raycast(ray, hit));
    EXPECT_NE(SceneObject::Find("part"), nullptr);
    EXPECT_TRUE(Physics::RaycastAll(ray).empty());
}

// A refused setter keeps the earlier value: the box stays at {2, 2, 2}, and the capsule keeps its
// defaults of direction 1 and radius 0.5.
TEST(Physics, RefusesBadShapeValuesAndUnusableRays) {
    HeadlessApp app(BareApp());
    ASSERT_TRUE(app.booted()) << app.error();
    SceneObject& o = Place("o", {0, 0, 5});
    BoxCollider& box = AddBox(o, {2, 2, 2});
    box.size({-1, 1, 1});
    EXPECT_EQ(box.size(), Vector3(2, 2, 2));
    CapsuleCollider& capsule = o.AddComponent<CapsuleCollider>();
    capsule.direction(3);
    capsule.radius(-1);
    EXPECT_EQ(capsule.direction(), 1);
    EXPECT_EQ(capsule.radius(), 0.5f);
    EXPECT_TRUE(app.LogContains("direction must be 0, 1 or 2", LogLevel::Error));

    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 0}), hit)) << "a zero direction hits nothing";
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, -1.0f));
    // NaN compares false with everything, so a plain "less than zero" check would let it through.
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, std::nanf("")));
    o.transform().localScale({1, 0, 1});
    // Asks the box itself, because the capsule on the same object could also answer a
    // Physics::Raycast.
    EXPECT_FALSE(box.Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, kInf)) << "a flattened box has no inside";
}

}  // namespace
}  // namespace Platform
