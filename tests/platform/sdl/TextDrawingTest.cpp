// Text drawn off-screen, on the desktop and the ES context: glyphs from the single-channel atlas
// come out in the label's colour, a label scaling in draws from one size's glyphs, a best fit
// lays down the glyphs of the size it draws at only, and a glyph
// that arrives later (sent as a few rows of the atlas) draws like the others.
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "support/OffscreenApp.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Platform {
namespace {

constexpr int32_t kWidth = 200;
constexpr int32_t kHeight = 80;

// The columns and the brightest green of the pixels the text lit, in the columns [x0, x1).
struct Lit {
    int32_t left = kWidth;
    int32_t right = -1;
    int32_t count = 0;
    int32_t brightest = 0;
    [[nodiscard]] int32_t width() const { return right - left + 1; }
};

Lit LitPixels(const FrameCapture& frame, int32_t x0 = 0, int32_t x1 = kWidth) {
    Lit lit;
    for (int32_t y = 0; y < frame.height; ++y) {
        for (int32_t x = x0; x < x1; ++x) {
            const Color32 p = frame.At(x, y);
            if (p.r < 40 && p.g < 40 && p.b < 40) continue;
            ++lit.count;
            lit.left = std::min(lit.left, x);
            lit.right = std::max(lit.right, x);
            lit.brightest = std::max<int32_t>(lit.brightest, p.g);
        }
    }
    return lit;
}

class OffscreenText : public ::testing::TestWithParam<SdlBackend::ContextKind> {
protected:
    OffscreenApp app{{"--screen", std::to_string(kWidth) + "x" + std::to_string(kHeight)}, GetParam()};
    Transform* panel = nullptr;
    TextLabel* label = nullptr;

    void SetUp() override {
        ASSERT_TRUE(app.booted()) << app.error();
        FontLibrary::SetFontDir("");  // no glyphs from earlier tests, whose GL copies are gone
        if (!FontLibrary::FontPath()) GTEST_SKIP() << "no font installed in " << FontLibrary::FontDir();
        Camera& camera = SceneObject::Create("Main Camera").AddComponent<Camera>();
        camera.clearFlags(CameraClearFlags::SolidColor);
        camera.backgroundColor({0.0f, 0.0f, 0.0f, 1.0f});
        SceneObject& canvas = SceneObject::Create("Canvas");
        canvas.AddComponent<Canvas>();
        SceneObject& panelObject = SceneObject::Create("Panel", &canvas.transform());
        RectTransform::Of(panelObject).Stretch();
        panel = &panelObject.transform();
        SceneObject& labelObject = SceneObject::Create("Label", panel);
        RectTransform& rect = RectTransform::Of(labelObject);
        rect.Stretch();
        label = &labelObject.AddComponent<TextLabel>();
        label->fontSize = 30.0f;
        label->color = {1.0f, 1.0f, 1.0f, 1.0f};
    }
};

TEST_P(OffscreenText, AScalingLabelDrawsFromOneSizeOfGlyphsAndTakesItsScale) {
    label->text("Time's up");
    const Lit full = LitPixels(app.DrawFrame());
    ASSERT_GT(full.count, 100) << app.Errors();
    EXPECT_GE(full.brightest, 250) << "white glyphs: the coverage is alpha, not red";
    const FontLibrary::AtlasStats settled = FontLibrary::Stats();
    // A window's opening: the panel pops from a third of its size past full size and back.
    for (int frame = 0; frame <= 40; ++frame) {
        const float s = 0.3f + 0.82f * static_cast<float>(frame) / 40.0f;
        panel->localScale({s, s, 1.0f});
        (void)app.DrawFrame();
    }
    EXPECT_EQ(FontLibrary::Stats().sizes, settled.sizes) << "no size of its own for each frame's scale";
    EXPECT_EQ(FontLibrary::Stats().bytes, settled.bytes);
    panel->localScale({0.5f, 0.5f, 1.0f});
    const Lit half = LitPixels(app.DrawFrame());
    EXPECT_NEAR(static_cast<float>(half.width()), static_cast<float>(full.width()) * 0.5f, 3.0f);
    EXPECT_NEAR(static_cast<float>(half.left + half.right), static_cast<float>(full.left + full.right), 3.0f)
        << "it scales about its centre";
    panel->localScale({1.0f, 1.0f, 1.0f});
    const Lit back = LitPixels(app.DrawFrame());
    EXPECT_EQ(back.count, full.count);
    EXPECT_EQ(back.left, full.left);
}

// A best fit steps down through several sizes to the one that fits; only that one is drawn, so
// only its glyphs take atlas space.
TEST_P(OffscreenText, ABestFitLabelLaysDownTheGlyphsOfTheSizeItDrawsAtOnly) {
    label->bestFit = true;
    label->text("A line far too long for thirty pixels");
    const Lit lit = LitPixels(app.DrawFrame());
    ASSERT_GT(lit.count, 100) << app.Errors();
    EXPECT_LE(lit.width(), kWidth);
    EXPECT_EQ(FontLibrary::Stats().sizes, 1);
    EXPECT_EQ(FontLibrary::Stats().pages, 1);
}

TEST_P(OffscreenText, AGlyphThatArrivesLaterDrawsLikeTheOthers) {
    label->alignment = TextAnchor::MiddleLeft;
    // Enough glyphs to fill the atlas's first shelf, so the later ones go higher up.
    label->text("ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz");
    (void)app.DrawFrame();
    label->text("WW");
    const Lit two = LitPixels(app.DrawFrame());
    ASSERT_GT(two.count, 50) << app.Errors();
    // The new glyphs go up as the atlas rows they took; the ones already there stay.
    label->text("WW?&");
    const FrameCapture& frame = app.DrawFrame();
    const Lit old = LitPixels(frame, 0, two.right + 1);
    const Lit added = LitPixels(frame, two.right + 2, kWidth);
    EXPECT_EQ(old.count, two.count);
    EXPECT_GT(added.count, two.count / 2) << "the glyphs laid down last must draw";
    EXPECT_GE(added.brightest, 250);
}

// A label not yet shown (its group faded out) when the scene first draws has its glyphs laid
// down with the others then, so showing it later sends nothing new.
TEST_P(OffscreenText, TheFirstFrameOfASceneLaysDownTheGlyphsOfLabelsNotYetShown) {
    label->text("Soon");
    label->gameObject().AddComponent<CanvasGroup>().alpha = 0.0f;
    const Lit hidden = LitPixels(app.DrawFrame());
    EXPECT_EQ(hidden.count, 0);
    const std::shared_ptr<Texture> atlas =
        FontLibrary::Layout("0", 30.0f, Rect(0, 0, 100, 100), TextAnchor::UpperLeft, false).atlas;
    ASSERT_TRUE(atlas);
    const uint64_t revision = atlas->revision();
    FontLibrary::Warm("Soon", 30.0f);
    EXPECT_EQ(atlas->revision(), revision) << "the glyphs were there already";
}

INSTANTIATE_TEST_SUITE_P(Contexts, OffscreenText,
                         ::testing::Values(SdlBackend::ContextKind::Desktop, SdlBackend::ContextKind::Es),
                         [](const ::testing::TestParamInfo<SdlBackend::ContextKind>& kind) {
                             return kind.param == SdlBackend::ContextKind::Es ? std::string("Es")
                                                                             : std::string("Desktop");
                         });

}  // namespace
}  // namespace Platform
