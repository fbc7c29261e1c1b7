/*
 * Checks the immediate-mode drawing calls by reading back the batches they record, without looking
 * at pixels. A Begin/End pair with vertices between them yields one batch, which carries the mode,
 * the material, the projection kind and the coloured vertices. The tests cover a component drawing
 * during real frames, the allocation count of repeated frames, and calls made out of order.
 */
#include "platform/core/SceneObject.h"
#include "platform/harness/HeadlessApp.h"
#include "platform/render/GL.h"
#include "platform/render/Material.h"
#include "support/AllocationCounter.h"
#include "support/TestApps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Platform {
namespace {

using TestSupport::BareApp;

// Draws one white quad over the frame the way a line drawer does, in 0-to-1 screen coordinates.
class QuadDrawer : public Component {
public:
    // The recorded batch refers to this very object by address, so the material has to outlive the
    // reading of the frame's batches.
    Material material{nullptr, "Lines"};
    int32_t quads = 1;

    void OnPostRender() override {
        GL::PushMatrix();
        material.SetPass(0);
        GL::LoadOrtho();
        GL::Begin(GL::QUADS);
        GL::Color(Color(1, 1, 1, 1));
        // The loop runs inside a single Begin/End pair, so more quads add four vertices each to
        // the same batch.
        for (int32_t i = 0; i < quads; ++i) {
            GL::Vertex3(0.1f, 0.1f, 0);
            GL::Vertex3(0.1f, 0.2f, 0);
            GL::Vertex(Vector3(0.9f, 0.2f, 0));
            GL::Vertex(Vector3(0.9f, 0.1f, 0));
        }
        GL::End();
        GL::PopMatrix();
        // Outside the push/pop the projection is the camera's again.
        GL::Begin(GL::LINES);
        GL::Color(Color(1, 0, 0, 1));
        GL::Vertex3(0, 0, 5);
        GL::Vertex3(1, 1, 5);
        GL::End();
    }
};

TEST(GL, APostRenderQuadBecomesOneOrthoBatchOfFourVerticesEachFrame) {
    HeadlessApp app(BareApp());
    QuadDrawer& drawer = SceneObject::Create("Camera").AddComponent<QuadDrawer>();
    for (int frame = 0; frame < 3; ++frame) {
        app.Step();
        // Fetched again after each Step, since the list describes the latest frame only.
        const std::vector<GL::Batch>& batches = GL::FrameBatches();
        ASSERT_EQ(batches.size(), 2u) << "frames must not accumulate";
        const GL::Batch& quad = batches[0];
        EXPECT_EQ(quad.mode, GL::QUADS);
        EXPECT_TRUE(quad.ortho);
        EXPECT_EQ(quad.material, &drawer.material);
        ASSERT_EQ(quad.vertices.size(), 4u);
        // Vertex 2 is the first one passed as a Vector3, so this covers that overload as well as
        // the vertex order.
        EXPECT_EQ(quad.vertices[2].pos.x, 0.9f);
        EXPECT_EQ(quad.vertices[0].color, Color(1, 1, 1, 1));
        const GL::Batch& line = batches[1];
        EXPECT_EQ(line.mode, GL::LINES);
        EXPECT_FALSE(line.ortho) << "PopMatrix restores the projection";
        EXPECT_EQ(line.vertices.at(1).color, Color(1, 0, 0, 1));
    }
}

TEST(GL, ASteadyFrameDoesNotAllocate) {
    HeadlessApp app(BareApp());
    Material material(nullptr, "Lines");
    const auto drawFrame = [&] {
        // This frame is drawn without app.Step, so the old batches have to be cleared by hand.
        GL::ClearFrame();
        for (int batch = 0; batch < 3; ++batch) {
            GL::PushMatrix();
            material.SetPass(0);
            GL::LoadOrtho();
            GL::Begin(GL::QUADS);
            for (int v = 0; v < 40; ++v) GL::Vertex3(0.5f, 0.5f, 0);
            GL::End();
            GL::PopMatrix();
        }
    };
    // The first frames may allocate while buffers grow. Later frames have the same shape, three
    // batches of 40 vertices, and must manage with what is there.
    drawFrame();
    drawFrame();
    const int64_t before = TestSupport::AllocationCount();
    drawFrame();
    drawFrame();
    EXPECT_EQ(TestSupport::AllocationCount(), before);
    // Three and not twelve: the draws were recorded, and each frame replaced the one before.
    EXPECT_EQ(GL::FrameBatches().size(), 3u);
}

TEST(GL, MisuseLogsAndIsIgnored) {
    HeadlessApp app(BareApp());
    // Starts from an empty list, so the later emptiness checks see only what the misuse left
    // behind.
    GL::ClearFrame();
    GL::Vertex3(1, 2, 3);
    GL::Vertex3(1, 2, 3);
    GL::End();
    GL::Begin(99);
    GL::PopMatrix();
    Material material(nullptr, "M");
    EXPECT_FALSE(material.SetPass(1));
    EXPECT_TRUE(material.SetPass(0));
    EXPECT_TRUE(GL::FrameBatches().empty());
    int32_t strayVertex = 0;
    int32_t errors = 0;
    for (const LogLine& line : app.log()) {
        if (line.level != LogLevel::Error) continue;
        ++errors;
        if (line.text.find("outside Begin") != std::string::npos) ++strayVertex;
    }
    EXPECT_EQ(strayVertex, 1) << "reported once";
    // One each for the stray vertices, End without Begin, the unknown mode, PopMatrix without a
    // push, and pass 1. The whole log is counted, so an error logged during boot would fail this
    // too.
    EXPECT_EQ(errors, 5);
    // An empty batch adds nothing.
    GL::Begin(GL::TRIANGLES);
    GL::End();
    EXPECT_TRUE(GL::FrameBatches().empty());
}

}  // namespace
}  // namespace Platform
