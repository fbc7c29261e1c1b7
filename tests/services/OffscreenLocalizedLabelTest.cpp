/*
 * Draws Japanese labels through an offscreen app and judges the picture by counting pixels, as a
 * check on the strings alone would not show whether the font has the glyphs. Two labels get their
 * text through SetLocalize and two hold the same pair of characters in opposite order. The anchors
 * that place a label and the pixel boxes that measure it use the same fractions, so they have to
 * be changed together.
 */
#include "content/CupidoraApp.h"
#include "platform/core/SceneObject.h"
#include "platform/sdl/PngWriter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "services/SetLocalize.h"
#include "support/OffscreenApp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace BaseSystem {
namespace {

using Platform::Color32;
using Platform::FrameCapture;
using Platform::OffscreenApp;
using Platform::SceneObject;
using Platform::TextLabel;

// These values go into the --screen argument and also into the pixel boxes, which fit the captured
// frame only while both agree.
constexpr int32_t kWidth = 720;
constexpr int32_t kHeight = 1280;

// A white label filling the band [y0, y1) of the screen, in fractions from the bottom, between
// x0 and x1.
TextLabel& MakeLabel(SceneObject& canvas, float x0, float x1, float y0, float y1, float fontSize) {
    SceneObject& object = SceneObject::Create("Label", &canvas.transform());
    Platform::RectTransform& rect = Platform::RectTransform::Of(object);
    rect.anchorMin = {x0, y0};
    rect.anchorMax = {x1, y1};
    // With no extra size the rectangle is exactly the one between the anchors. The band from 0.75
    // to 0.95 then starts at pixel 960 of 1280.
    rect.sizeDelta = {0.0f, 0.0f};
    TextLabel& label = object.AddComponent<TextLabel>();
    label.fontSize = fontSize;
    label.color = {1.0f, 1.0f, 1.0f, 1.0f};
    return label;
}

// Pixels in the box that are nearly white: glyph ink on the scene's dark backdrop.
int32_t Ink(const FrameCapture& frame, int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
    int32_t n = 0;
    for (int32_t y = y0; y < y1; ++y) {
        for (int32_t x = x0; x < x1; ++x) {
            const Color32 p = frame.At(x, y);
            // All three channels must be high, so the faint edge pixels of a glyph are not counted
            // as ink.
            if (p.r > 200 && p.g > 200 && p.b > 200) ++n;
        }
    }
    return n;
}

// How many pixels differ between two boxes of the same size.
int32_t Mismatch(const FrameCapture& frame, int32_t ax, int32_t bx, int32_t width, int32_t y0, int32_t y1) {
    int32_t n = 0;
    for (int32_t y = y0; y < y1; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const Color32 a = frame.At(ax + x, y);
            const Color32 b = frame.At(bx + x, y);
            // The channel differences are added up, and small ones are ignored: 20 in each channel
            // makes 60, which still counts as equal.
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60) ++n;
        }
    }
    return n;
}

TEST(OffscreenLocalizedLabel, JapaneseTextDrawsRealGlyphs) {
    OffscreenApp app(Cupidora::Content::MakeApp(), {"--scene", "Empty", "--lang", "Japanese", "--screen",
                                                    std::to_string(kWidth) + "x" + std::to_string(kHeight)});
    ASSERT_TRUE(app.booted()) << app.error();
    SceneObject& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<Platform::Canvas>();
    TextLabel& title = MakeLabel(canvas, 0.0f, 1.0f, 0.75f, 0.95f, 56.0f);
    title.gameObject().AddComponent<SetLocalize>().m_textId = "ready_title";
    TextLabel& hint = MakeLabel(canvas, 0.0f, 1.0f, 0.45f, 0.7f, 34.0f);
    hint.gameObject().AddComponent<SetLocalize>().m_textId = "ready_hint";
    // The same two characters in both orders: boxes for missing glyphs would look alike.
    MakeLabel(canvas, 0.0f, 0.5f, 0.1f, 0.3f, 96.0f).text("運命");
    MakeLabel(canvas, 0.5f, 1.0f, 0.1f, 0.3f, 96.0f).text("命運");

    app.DrawFrame();
    // The first frame's picture is dropped. By this second one the localized labels must have
    // received their texts.
    const FrameCapture frame = app.DrawFrame();
    ASSERT_FALSE(frame.empty()) << app.Errors();
    // The picture is written only if the variable names a folder, and the checks below do not
    // depend on it.
    if (const char* folder = std::getenv("CUPIDORA_SHOT_DIR")) {
        Platform::PngWriter::Write(std::string(folder) + "/localized_japanese.png", frame.width, frame.height,
                                   frame.pixels);
    }
    EXPECT_EQ(title.text(), "運命の相手を探そう！");
    EXPECT_EQ(hint.text(), "彼女と趣味が3つとも同じ男性を\n台の上にドラッグしよう");

    // Turns fractions from the bottom into pixel rows, so row 0 of the capture is the bottom one.
    // The cast drops any fraction of a row.
    const auto rows = [](float from, float to) {
        return std::pair{static_cast<int32_t>(from * kHeight), static_cast<int32_t>(to * kHeight)};
    };
    const auto [titleBottom, titleTop] = rows(0.75f, 0.95f);
    EXPECT_GT(Ink(frame, 0, kWidth, titleBottom, titleTop), 2000) << app.Errors();
    const auto [hintBottom, hintTop] = rows(0.45f, 0.7f);
    EXPECT_GT(Ink(frame, 0, kWidth, hintBottom, hintTop), 2000);
    const auto [pairBottom, pairTop] = rows(0.1f, 0.3f);
    const int32_t left = Ink(frame, 0, kWidth / 2, pairBottom, pairTop);
    EXPECT_GT(left, 2000);
    // Same glyphs, so about the same ink; different order, so a different picture.
    EXPECT_NEAR(Ink(frame, kWidth / 2, kWidth, pairBottom, pairTop), left, left / 20);
    // Each half is compared column by column from its own left edge. With 4000 ink pixels on the
    // left, the ink on the right may differ by 200, yet more than 2000 pixels must change between
    // the halves.
    EXPECT_GT(Mismatch(frame, 0, kWidth / 2, kWidth / 2, pairBottom, pairTop), left / 2);
}

}  // namespace
}  // namespace BaseSystem
