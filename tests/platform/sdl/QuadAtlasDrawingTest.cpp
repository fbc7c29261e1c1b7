// Sprites and UI images through the atlas pages, off-screen: quads of different small textures
// share one draw and each still shows its own texture, a repainted texture shows its new pixels,
// images and text keep their order in a shared draw, and a dead texture's room goes to a new one.
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "support/GlCallCounter.h"
#include "support/PixelMatch.h"
#include "support/OffscreenApp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace Platform {
namespace {

constexpr int32_t kWidth = 96;
constexpr int32_t kHeight = 64;
constexpr Color32 kBackground{0, 0, 0, 255};

// Within eight steps on every channel: the atlas's filtering and blending leave that much.
::testing::AssertionResult Near(Color32 actual, Color32 expected, int tolerance = 8) {
    return TestSupport::NearPixel(actual, expected, tolerance);
}

// A texture whose left half is one colour and right half another, as sprites and images are made:
// bilinear and clamped, so the atlas takes it.
std::shared_ptr<Texture> Halves(const std::string& name, int32_t size, Color32 left, Color32 right) {
    auto texture = Texture::Create(name, size, size);
    std::vector<Color32> pixels(static_cast<size_t>(size) * static_cast<size_t>(size));
    for (int32_t y = 0; y < size; ++y) {
        for (int32_t x = 0; x < size; ++x)
            pixels[static_cast<size_t>(y * size + x)] = x < size / 2 ? left : right;
    }
    texture->SetPixels(std::move(pixels));
    texture->wrapMode(TextureWrapMode::Clamp);
    return texture;
}

// On the desktop context and on the ES one, whose shaders and texture calls are WebGL 2's.
struct OffscreenQuadAtlas : ::testing::TestWithParam<SdlBackend::ContextKind> {
    OffscreenApp app{{"--screen", std::to_string(kWidth) + "x" + std::to_string(kHeight)}, GetParam()};

    void SetUp() override { ASSERT_TRUE(app.booted()) << app.error(); }

    // A camera looking along +z from five units in front of the origin; the view is about 5.8
    // units tall, so a unit is 11 pixels.
    Camera& AddCamera() {
        SceneObject& object = SceneObject::Create("Main Camera");
        object.transform().position({0.0f, 0.0f, -5.0f});
        Camera& camera = object.AddComponent<Camera>();
        camera.clearFlags(CameraClearFlags::SolidColor);
        camera.backgroundColor(kBackground.ToColor());
        return camera;
    }

    // A sprite of two units a side at (x, 0).
    SpriteRenderer& AddSprite(const std::shared_ptr<Texture>& texture, float x) {
        SceneObject& object = SceneObject::Create("sprite");
        object.transform().position({x, 0.0f, 0.0f});
        SpriteRenderer& renderer = object.AddComponent<SpriteRenderer>();
        const auto side = static_cast<float>(texture->width());
        renderer.sprite(Sprite::Create(texture, {0, 0, side, side}, {0.5f, 0.5f}, side / 2.0f));
        return renderer;
    }

    // The pixel a quarter unit left or right of a sprite's centre at (x, 0).
    Color32 SpriteSide(const FrameCapture& frame, const Camera& camera, float x, float side) {
        const Vector3 p = camera.WorldToScreenPoint({x + side * 0.5f, 0.0f, 0.0f});
        return frame.At(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y));
    }

    Canvas& AddCanvas() {
        SceneObject& object = SceneObject::Create("Canvas");
        return object.AddComponent<Canvas>();
    }

    // An element over [x0, x1) x [y0, y1) of the screen, in fractions of it.
    SceneObject& AddElement(Canvas& canvas, const char* name, float x0, float y0, float x1, float y1) {
        SceneObject& object = SceneObject::Create(name, &canvas.gameObject().transform());
        RectTransform& rect = RectTransform::Of(object);
        rect.Stretch();
        rect.anchorMin = {x0, y0};
        rect.anchorMax = {x1, y1};
        return object;
    }
};

// Each sprite's quad maps into its own region of the page: a texture coordinate left unmapped, or
// mapped into another's region, shows the wrong colours.
TEST_P(OffscreenQuadAtlas, SpritesOfDifferentSmallTexturesShareOneDrawAndEachShowsItsOwnTexture) {
    const Camera& camera = AddCamera();
    const Color32 red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, yellow{255, 255, 0, 255},
        white{255, 255, 255, 255}, magenta{255, 0, 255, 255};
    const struct {
        std::shared_ptr<Texture> texture;
        float x;
        Color32 left, right;
    } sprites[] = {
        {Halves("a", 16, red, green), -3.0f, red, green},
        {Halves("b", 40, blue, yellow), 0.0f, blue, yellow},
        {Halves("c", 8, white, magenta), 3.0f, white, magenta},
    };
    for (const auto& s : sprites) AddSprite(s.texture, s.x);
    app.DrawFrame();
    TestSupport::GlCallCounter counter;
    const FrameCapture& frame = app.DrawFrame();
    EXPECT_EQ(counter.calls("glDrawArrays"), 1) << counter.Summary();
    EXPECT_EQ(counter.calls("glTexImage2D") + counter.calls("glTexSubImage2D"), 0)
        << "a steady frame sends none";
    for (const auto& s : sprites) {
        EXPECT_TRUE(Near(SpriteSide(frame, camera, s.x, -1.0f), s.left)) << s.texture->name() << " left";
        EXPECT_TRUE(Near(SpriteSide(frame, camera, s.x, 1.0f), s.right)) << s.texture->name() << " right";
    }
    EXPECT_TRUE(Near(frame.At(kWidth / 2, 2), kBackground)) << "nothing above the sprites";
}

TEST_P(OffscreenQuadAtlas, ATextureRepaintedMidPlayShowsItsNewPixelsThroughTheAtlas) {
    const Camera& camera = AddCamera();
    auto texture = Halves("repainted", 16, {255, 0, 0, 255}, {0, 255, 0, 255});
    AddSprite(Halves("neighbour", 16, {0, 0, 255, 255}, {0, 0, 255, 255}), -3.0f);
    AddSprite(texture, 0.0f);
    const FrameCapture& before = app.DrawFrame();
    ASSERT_TRUE(Near(SpriteSide(before, camera, 0.0f, -1.0f), {255, 0, 0, 255}));
    // Repainted by single texels and published, as a game paints a texture.
    for (int32_t y = 0; y < 16; ++y) {
        for (int32_t x = 0; x < 8; ++x) texture->SetPixel(x, y, Color32{255, 255, 0, 255});
    }
    texture->Apply();
    TestSupport::GlCallCounter counter;
    const FrameCapture& after = app.DrawFrame();
    EXPECT_TRUE(Near(SpriteSide(after, camera, 0.0f, -1.0f), {255, 255, 0, 255})) << "its new left half";
    EXPECT_TRUE(Near(SpriteSide(after, camera, 0.0f, 1.0f), {0, 255, 0, 255})) << "its right half as it was";
    EXPECT_TRUE(Near(SpriteSide(after, camera, -3.0f, -1.0f), {0, 0, 255, 255})) << "the neighbour untouched";
    EXPECT_EQ(counter.calls("glTexImage2D"), 0) << "into its region of the page\n" << counter.Summary();
    EXPECT_GT(counter.calls("glTexSubImage2D"), 0) << counter.Summary();
    EXPECT_EQ(counter.calls("glDrawArrays"), 1) << counter.Summary();
}

// A filled image cuts its sprite's texture as it cuts its rectangle, also inside an atlas region.
TEST_P(OffscreenQuadAtlas, AFilledImageCutsItsPackedSpriteAsItCutsItsRectangle) {
    Canvas& canvas = AddCanvas();
    // Another image first, so the filled one's region is not the first on the page.
    Image& other = AddElement(canvas, "Other", 0.0f, 0.0f, 0.2f, 0.2f).AddComponent<Image>();
    other.sprite = Sprite::Create(Halves("other", 32, {0, 0, 255, 255}, {0, 0, 255, 255}), {0, 0, 32, 32});
    Image& image = AddElement(canvas, "Filled", 0.5f, 0.0f, 1.0f, 1.0f).AddComponent<Image>();
    const Color32 red{255, 0, 0, 255}, green{0, 255, 0, 255};
    image.sprite = Sprite::Create(Halves("halves", 64, red, green), {0, 0, 64, 64});
    image.type = Image::Type::Filled;
    image.fillMethod = Image::FillMethod::Horizontal;
    struct Case {
        int32_t origin;
        float amount;
        // Probes across the image's width: where, and what shows there.
        std::vector<std::pair<float, Color32>> probes;
    };
    const Case cases[] = {
        {0, 0.25f, {{0.1f, red}, {0.4f, kBackground}, {0.9f, kBackground}}},
        {0, 0.75f, {{0.1f, red}, {0.6f, green}, {0.9f, kBackground}}},
        {1, 0.25f, {{0.1f, kBackground}, {0.6f, kBackground}, {0.9f, green}}},
        {1, 1.0f, {{0.1f, red}, {0.9f, green}}},
    };
    for (const Case& c : cases) {
        image.fillOrigin = c.origin;
        image.fillAmount(c.amount);
        const FrameCapture& frame = app.DrawFrame();
        for (const auto& [fx, colour] : c.probes) {
            const auto x = static_cast<int32_t>(kWidth * (0.5f + 0.5f * fx));
            EXPECT_TRUE(Near(frame.At(x, kHeight / 2), colour))
                << "origin " << c.origin << " amount " << c.amount << " at " << fx;
        }
        EXPECT_TRUE(Near(frame.At(kWidth / 20, kHeight / 20), {0, 0, 255, 255})) << "the other image";
    }
}

// An image, a label over it and an image over the label all go out in one draw, in their order:
// the label shows over the first image and not through the last.
TEST_P(OffscreenQuadAtlas, ImagesAndTextShareOneDrawAndKeepTheirOrder) {
    FontLibrary::SetFontDir("");  // no glyphs from earlier tests, whose GL copies are gone
    if (!FontLibrary::FontPath()) GTEST_SKIP() << "no font installed in " << FontLibrary::FontDir();
    Canvas& canvas = AddCanvas();
    Image& under = AddElement(canvas, "Under", 0.0f, 0.0f, 1.0f, 1.0f).AddComponent<Image>();
    under.sprite = Sprite::Create(Halves("under", 16, {0, 0, 255, 255}, {0, 0, 255, 255}), {0, 0, 16, 16});
    TextLabel& label = AddElement(canvas, "Label", 0.0f, 0.0f, 1.0f, 1.0f).AddComponent<TextLabel>();
    label.fontSize = 40.0f;
    label.color = {1.0f, 1.0f, 1.0f, 1.0f};
    label.alignment = TextAnchor::MiddleCenter;
    label.text("HHHH");
    // A flat red over the right half: an untextured image takes the page's white.
    Image& over = AddElement(canvas, "Over", 0.5f, 0.0f, 1.0f, 1.0f).AddComponent<Image>();
    over.color = {1.0f, 0.0f, 0.0f, 1.0f};
    app.DrawFrame();
    TestSupport::GlCallCounter counter;
    const FrameCapture& frame = app.DrawFrame();
    EXPECT_EQ(counter.calls("glDrawArrays"), 1) << counter.Summary();
    int32_t textOnLeft = 0;
    int32_t notRedOnRight = 0;
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            const Color32 p = frame.At(x, y);
            if (x < kWidth / 2 - 1 && p.r > 200 && p.g > 200 && p.b > 200) ++textOnLeft;
            if (x > kWidth / 2 + 1 && !Near(p, {255, 0, 0, 255})) ++notRedOnRight;
        }
    }
    EXPECT_GT(textOnLeft, 20) << "white glyphs over the blue image";
    EXPECT_EQ(notRedOnRight, 0) << "the last image covers the text";
    EXPECT_TRUE(Near(frame.At(2, 2), {0, 0, 255, 255})) << "the first image";
}

// Four large textures fill a page; when one of them dies, its room takes the next texture, with no
// new page made.
TEST_P(OffscreenQuadAtlas, ADeadTexturesRoomGoesToTheNextOne) {
    const Camera& camera = AddCamera();
    const Color32 colours[5] = {
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}, {0, 255, 255, 255}};
    const float xs[4] = {-3.0f, -1.0f, 1.0f, 3.0f};
    std::vector<SpriteRenderer*> sprites;
    for (int i = 0; i < 4; ++i) {
        sprites.push_back(&AddSprite(Halves("big" + std::to_string(i), 400, colours[i], colours[i]), xs[i]));
        sprites.back()->transform().localScale({0.5f, 0.5f, 1.0f});
    }
    {
        TestSupport::GlCallCounter counter;
        app.DrawFrame();
        EXPECT_EQ(counter.calls("glGenTextures"), 1) << "one page holds all four\n" << counter.Summary();
    }
    // The second one goes, and its texture with it; the atlas lets dead regions go in its sweeps.
    SceneObject::Destroy(&sprites[1]->gameObject());
    for (int i = 0; i < 310; ++i) app.DrawFrame();
    SpriteRenderer& late = AddSprite(Halves("late", 400, colours[4], colours[4]), xs[1]);
    late.transform().localScale({0.5f, 0.5f, 1.0f});
    TestSupport::GlCallCounter counter;
    const FrameCapture& frame = app.DrawFrame();
    EXPECT_EQ(counter.calls("glGenTextures"), 0) << "the dead one's room\n" << counter.Summary();
    EXPECT_EQ(counter.calls("glDrawArrays"), 1) << counter.Summary();
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Near(SpriteSide(frame, camera, xs[i], 0.0f), colours[i == 1 ? 4 : i])) << "sprite " << i;
    }
}

// A page opened after the first is only as large as what it was opened for; a small texture on it
// still maps into its own region (coordinates scaled by the first page's size would sample texels
// far from it) and draws beside the first page's in the same pass.
TEST_P(OffscreenQuadAtlas, ASmallTextureOnALaterSmallerPageShowsItsOwnTexels) {
    const Camera& camera = AddCamera();
    const float xs[5] = {-3.2f, -1.6f, 0.0f, 1.6f, 3.2f};
    for (int i = 0; i < 4; ++i) {
        AddSprite(Halves("big" + std::to_string(i), 400, {255, 0, 0, 255}, {255, 0, 0, 255}), xs[i])
            .transform()
            .localScale({0.5f, 0.5f, 1.0f});
    }
    AddSprite(Halves("small", 200, {0, 255, 0, 255}, {0, 0, 255, 255}), xs[4]).transform().localScale({0.5f, 0.5f, 1.0f});
    TestSupport::GlCallCounter counter;
    const FrameCapture& frame = app.DrawFrame();
    EXPECT_EQ(counter.calls("glGenTextures"), 2) << "a second page for the small one\n" << counter.Summary();
    EXPECT_TRUE(Near(SpriteSide(frame, camera, xs[4], -0.5f), {0, 255, 0, 255})) << "its left half";
    EXPECT_TRUE(Near(SpriteSide(frame, camera, xs[4], 0.5f), {0, 0, 255, 255})) << "its right half";
    EXPECT_TRUE(Near(SpriteSide(frame, camera, xs[0], 0.0f), {255, 0, 0, 255})) << "a first-page sprite";
}

INSTANTIATE_TEST_SUITE_P(Contexts, OffscreenQuadAtlas,
                         ::testing::Values(SdlBackend::ContextKind::Desktop, SdlBackend::ContextKind::Es),
                         [](const ::testing::TestParamInfo<SdlBackend::ContextKind>& kind) {
                             return kind.param == SdlBackend::ContextKind::Es ? std::string("Es")
                                                                             : std::string("Desktop");
                         });

}  // namespace
}  // namespace Platform
