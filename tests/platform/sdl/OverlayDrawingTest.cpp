#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/GL.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Gui.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "support/OffscreenApp.h"

#include <gtest/gtest.h>

namespace Platform {
namespace {

constexpr int32_t kSize = 64;

// Draws a green quad over the left half of the screen in 0-1 coordinates after the camera.
class HalfScreenQuad : public Component {
public:
    void OnPostRender() override {
        GL::PushMatrix();
        GL::LoadOrtho();
        GL::Begin(GL::QUADS);
        GL::Color({0.0f, 1.0f, 0.0f, 1.0f});
        GL::Vertex3(0.0f, 0.0f, 0.0f);
        GL::Vertex3(0.5f, 0.0f, 0.0f);
        GL::Vertex3(0.5f, 1.0f, 0.0f);
        GL::Vertex3(0.0f, 1.0f, 0.0f);
        GL::End();
        GL::PopMatrix();
    }
};

// A GUI box over the top half of the screen (GUI coordinates run from the top-left).
class TopBox : public Component {
public:
    void OnGUI() override { Gui::Box({0.0f, 0.0f, static_cast<float>(kSize), kSize / 2.0f}, ""); }
};

// How many pixels in the rows [y0, y1) differ from the given colour by more than a few steps.
int32_t CountDiffering(const FrameCapture& frame, int32_t y0, int32_t y1, Color32 colour) {
    int32_t n = 0;
    for (int32_t y = y0; y < y1; ++y) {
        for (int32_t x = 0; x < frame.width; ++x) {
            const Color32 p = frame.At(x, y);
            if (std::abs(p.r - colour.r) > 4 || std::abs(p.g - colour.g) > 4 || std::abs(p.b - colour.b) > 4)
                ++n;
        }
    }
    return n;
}

struct OffscreenOverlay : ::testing::Test {
    OffscreenApp app{{"--screen", std::to_string(kSize) + "x" + std::to_string(kSize)}};
    void SetUp() override {
        ASSERT_TRUE(app.booted()) << app.error();
        Camera& camera = SceneObject::Create("Main Camera").AddComponent<Camera>();
        camera.clearFlags(CameraClearFlags::SolidColor);
        camera.backgroundColor({0.0f, 0.0f, 0.0f, 1.0f});
    }
};

TEST_F(OffscreenOverlay, PostRenderBatchesInOrthoCoordinatesCoverTheirPartOfTheScreen) {
    SceneObject::Create("quad").AddComponent<HalfScreenQuad>();
    app.DrawFrame();  // the component starts; its first batch is drawn in the frame after
    const FrameCapture& frame = app.DrawFrame();
    EXPECT_EQ(frame.At(kSize / 4, kSize / 2), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(frame.At(3 * kSize / 4, kSize / 2), (Color32{0, 0, 0, 255}));
}

TEST_F(OffscreenOverlay, ATextLabelDrawsItsGlyphsInsideItsRectangleOnly) {
    SceneObject& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& labelObject = SceneObject::Create("Label", &canvas.transform());
    RectTransform& rect = RectTransform::Of(labelObject);
    // The lower half of the screen.
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 0.5f};
    rect.sizeDelta = {0.0f, 0.0f};
    TextLabel& label = labelObject.AddComponent<TextLabel>();
    label.fontSize = 20.0f;
    label.color = {1.0f, 1.0f, 1.0f, 1.0f};
    label.text("Hi");
    const FrameCapture& frame = app.DrawFrame();
    const Color32 black{0, 0, 0, 255};
    EXPECT_GT(CountDiffering(frame, 0, kSize / 2, black), 20) << app.Errors();
    EXPECT_EQ(CountDiffering(frame, kSize / 2, kSize, black), 0);
}

TEST_F(OffscreenOverlay, TheImmediateModeGuiIsDrawnOverTheScene) {
    SceneObject::Create("gui").AddComponent<TopBox>();
    app.DrawFrame();
    const FrameCapture& frame = app.DrawFrame();
    const Color32 black{0, 0, 0, 255};
    // The box fills the top half; the bottom half stays the camera's background.
    EXPECT_GT(CountDiffering(frame, kSize / 2 + 2, kSize - 2, black), kSize * 20) << app.Errors();
    EXPECT_EQ(CountDiffering(frame, 0, kSize / 2 - 2, black), 0);
}

}  // namespace
}  // namespace Platform
