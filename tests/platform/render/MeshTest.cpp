/*
 * Checks that a mesh keeps its normals, bounds, indices and per-vertex attributes in step with its
 * vertex list. Data that cannot fit is refused whole, while a new vertex count drops the data that
 * no longer fits. The cases that cause refusals or drops boot a HeadlessApp first, since they read
 * its log for the message.
 */
#include "platform/harness/HeadlessApp.h"
#include "platform/render/Mesh.h"
#include "support/TestApps.h"

#include <gtest/gtest.h>

namespace Platform {
namespace {

using TestSupport::BareApp;

// A unit quad in the x-y plane, wound clockwise as seen from -z (its front).
Mesh Quad() {
    Mesh m("quad");
    m.vertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    // The first triangle's edges from vertex 0 are (0, 1, 0) and (1, 1, 0); their cross product is
    // (0, 0, -1), the normal expected of this winding.
    m.triangles({0, 1, 2, 0, 2, 3});
    return m;
}

TEST(Mesh, RecalculateNormalsPointOutOfTheClockwiseFront) {
    Mesh m = Quad();
    m.RecalculateNormals();
    ASSERT_EQ(m.normals().size(), 4u);
    for (const Vector3& n : m.normals()) EXPECT_EQ(n, Vector3(0, 0, -1));
}

TEST(Mesh, SmoothNormalsWeighFacesByAreaAndUnusedVerticesGetZero) {
    Mesh m("corner");
    // A big face in the x-y plane and a small one in the y-z plane share vertex 0.
    m.vertices({{0, 0, 0}, {0, 2, 0}, {2, 0, 0}, {0, 1, 0}, {0, 0, 1}, {5, 5, 5}});
    m.triangles({0, 1, 2, 0, 4, 3});
    // The edge cross products are (0, 0, -4) and (-1, 0, 0), twice the face areas. Their sum (-1,
    // 0, -4) keeps z / x = 4 when normalised; equal weights would give 1.
    m.RecalculateNormals();
    const Vector3 shared = m.normals()[0];
    EXPECT_NEAR(shared.magnitude(), 1.0f, 1e-5f);
    EXPECT_LT(shared.z, 0.0f);
    EXPECT_NEAR(shared.z / shared.x, 4.0f, 1e-4f);  // face areas 2 and 0.5
    // Vertex 5 is in no triangle, so its sum is zero and must not be divided by its own length.
    EXPECT_EQ(m.normals()[5], Vector3::zero());
}

TEST(Mesh, BoundsFollowTheVertices) {
    Mesh m("m");
    EXPECT_EQ(m.bounds().size, Vector3::zero());
    m.vertices({{-1, 2, 0}, {3, 4, -2}});
    // Minimum and maximum are taken per component: x = -1 comes from the first vertex and z = -2
    // from the second.
    EXPECT_EQ(m.bounds().min(), Vector3(-1, 2, -2));
    EXPECT_EQ(m.bounds().max(), Vector3(3, 4, 0));
    EXPECT_TRUE(m.bounds().Contains({3, 4, 0}));
    EXPECT_FALSE(m.bounds().Contains({3.01f, 4, 0}));
}

TEST(Mesh, DataThatDoesNotFitTheVerticesIsRefused) {
    HeadlessApp app(BareApp());
    Mesh m = Quad();
    const uint64_t revision = m.revision();
    m.triangles({0, 1, 4});  // no vertex 4
    m.triangles({0, 1});     // not whole triangles
    m.uv({{0, 0}, {1, 1}});  // 2 for 4 vertices
    m.colors({Color::white()});
    EXPECT_EQ(m.triangles(), (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_TRUE(m.uv().empty());
    EXPECT_TRUE(m.colors().empty());
    // A refusal leaves the revision alone, so code that compares revisions sees no change.
    EXPECT_EQ(m.revision(), revision);
    EXPECT_TRUE(app.LogContains("index 4 is out of 4 vertices", LogLevel::Error));
    EXPECT_TRUE(app.LogContains("not a multiple of 3", LogLevel::Error));
}

TEST(Mesh, FewerVerticesDropTheTrianglesAndAttributesThatNoLongerFit) {
    HeadlessApp app(BareApp());
    Mesh m = Quad();
    m.uv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    const uint64_t revision = m.revision();
    m.vertices({{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}});  // same count: everything stays
    EXPECT_EQ(m.uv().size(), 4u);
    EXPECT_EQ(m.triangles().size(), 6u);
    EXPECT_GT(m.revision(), revision);
    // With three vertices left, index 3 of the second triangle points nowhere. The whole index
    // list goes, even though 0, 1, 2 would still fit.
    m.vertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    EXPECT_TRUE(m.uv().empty());
    EXPECT_TRUE(m.triangles().empty());
    EXPECT_TRUE(app.LogContains("vertex count changed", LogLevel::Warning));
}

}  // namespace
}  // namespace Platform
