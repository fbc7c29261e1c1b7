/*
 * Checks how textures store pixels, when they paint them, and how they tell a renderer what to
 * upload again, plus which rectangles a sprite accepts. A texture may hold RGBA pixels, single
 * bytes, a painter that has not run yet, or just a size. Edits become visible to a renderer
 * through the revision: SetPixel waits for Apply, while SetPixels and sampler changes count at
 * once. Bad input is logged and leaves the stored data as it was or clamps the size, so these
 * cases boot an app to read its log.
 */
#include "platform/harness/HeadlessApp.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Shader.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "support/TestApps.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>
#include <limits>

namespace Platform {
namespace {

using TestSupport::BareApp;

TEST(Texture, PixelsRowByRowFromTheBottomLeftStartTransparent) {
    auto t = Texture::Create("t", 3, 2);
    ASSERT_TRUE(t->hasPixels());
    ASSERT_EQ(t->pixels().size(), 6u);
    EXPECT_EQ(t->GetPixel(2, 1), Color32(0, 0, 0, 0));
    t->SetPixel(2, 1, Color32(1, 2, 3, 4));
    t->SetPixel(0, 1, Color(1.0f, 0.5f, 0.0f, 2.0f));  // out-of-range alpha clamps to opaque
    EXPECT_EQ(t->GetPixel(2, 1), Color32(1, 2, 3, 4));
    // The index is y * width + x: (2, 1) is 1 * 3 + 2 = 5 and (0, 1) is 3.
    EXPECT_EQ(t->pixels()[5], Color32(1, 2, 3, 4));
    // Half of 255 is 127.5, which rounds up to 128; truncation would give 127.
    EXPECT_EQ(t->pixels()[3], Color32(255, 128, 0, 255));
}

TEST(Texture, OutOfBoundsOrPixellessAccessIsAnErrorAndChangesNothing) {
    HeadlessApp app(BareApp());
    auto t = Texture::Create("grid", 2, 2);
    const auto before = t->pixels();
    struct Case {
        int32_t x, y;
    };
    // (2, 0) would give index 2, a valid pixel of the next row, so x and y must be checked
    // separately. With INT32_MAX the index itself would overflow, so the check has to come before
    // the multiplication.
    for (const Case c : {Case{-1, 0}, Case{0, -1}, Case{2, 0}, Case{0, 2}, Case{INT32_MAX, INT32_MAX}}) {
        t->SetPixel(c.x, c.y, Color32(9, 9, 9, 9));
        EXPECT_EQ(t->GetPixel(c.x, c.y), Color32()) << c.x << "," << c.y;
    }
    EXPECT_EQ(t->pixels(), before);
    EXPECT_TRUE(app.LogContains("outside texture 'grid'", LogLevel::Error));

    auto named = Texture::CreateWithoutPixels("named", 64, 64);
    EXPECT_FALSE(named->hasPixels());
    // The size is known even though there are no pixels behind it.
    EXPECT_EQ(named->width(), 64);
    named->SetPixel(0, 0, Color32(1, 1, 1, 1));
    EXPECT_EQ(named->GetPixel(0, 0), Color32());
    EXPECT_TRUE(app.LogContains("holds no pixels", LogLevel::Error));
}

// A painted texture holds pixels from the start, but its painter runs only when they are first read
// or written, and once; new pixels set before that replace the painting, and a painter that makes
// the wrong number of pixels is an error that leaves transparent black.
TEST(Texture, APaintedTextureIsPaintedOnTheFirstUseOfItsPixelsAndOnlyOnce) {
    HeadlessApp app(BareApp());
    int painted = 0;
    // Counts its runs through a reference, so `painted` has to outlive any texture that may still
    // call it.
    const auto painter = [&painted] {
        ++painted;
        return std::vector<Color32>(4, Color32(10, 20, 30, 255));
    };
    struct Use {
        const char* name;
        std::function<void(Texture&)> use;
        Color32 expected;  // pixel (1, 1) afterwards
        int paintings;
    };
    const Use uses[] = {
        {"pixels()", [](Texture& t) { static_cast<void>(t.pixels()); }, Color32(10, 20, 30, 255), 1},
        {"GetPixel", [](Texture& t) { static_cast<void>(t.GetPixel(0, 0)); }, Color32(10, 20, 30, 255), 1},
        {"SetPixel keeps the rest of the painting", [](Texture& t) { t.SetPixel(0, 0, Color32(1, 1, 1, 1)); },
         Color32(10, 20, 30, 255), 1},
        {"SetPixels replaces it unpainted", [](Texture& t) { t.SetPixels(std::vector<Color32>(4, Color32(7, 7, 7, 7))); },
         Color32(7, 7, 7, 7), 0},
    };
    for (const Use& u : uses) {
        painted = 0;
        auto t = Texture::CreatePainted("painted", 2, 2, painter);
        EXPECT_TRUE(t->hasPixels()) << u.name;
        EXPECT_EQ(painted, 0) << u.name << ": nothing read yet";
        u.use(*t);
        // This read would itself trigger a pending painting. For SetPixels the count still has to
        // be 0 afterwards, which shows that the painter was dropped and not merely put off.
        EXPECT_EQ(t->GetPixel(1, 1), u.expected) << u.name;
        static_cast<void>(t->pixels());
        EXPECT_EQ(painted, u.paintings) << u.name;
    }
    // Put on a material (or a renderer's block), it is about to be drawn: painted there and then.
    painted = 0;
    MaterialPropertyBlock block;
    block.SetTexture(Shader::kMainTex, Texture::CreatePainted("worn", 2, 2, painter));
    EXPECT_EQ(painted, 1);
    auto wrong = Texture::CreatePainted("wrong", 2, 2, [] { return std::vector<Color32>(3); });
    // Three pixels cannot fill 2 x 2, so the result is replaced as a whole; keeping it would leave
    // the array shorter than the size claims.
    EXPECT_EQ(wrong->pixels(), std::vector<Color32>(4, Color32()));
    EXPECT_TRUE(app.LogContains("painter of texture 'wrong' made 3 pixels", LogLevel::Error));
}

TEST(Texture, RevisionGrowsWithWhatARendererUploadsAndOnlyThen) {
    HeadlessApp app(BareApp());
    auto t = Texture::Create("t", 2, 1);
    uint64_t seen = t->revision();
    // Compares with the revision last seen and then moves that mark, so a call answers for the
    // steps since the previous one. Leaving one out would let an earlier change count for a later
    // step.
    auto changed = [&] {
        const bool grew = t->revision() > seen;
        seen = t->revision();
        return grew;
    };
    t->SetPixel(0, 0, Color32(1, 1, 1, 1));
    EXPECT_FALSE(changed()) << "SetPixel waits for Apply";
    t->Apply();
    EXPECT_TRUE(changed());
    t->SetPixels({Color32(1, 0, 0, 1), Color32(0, 1, 0, 1)});
    EXPECT_TRUE(changed());
    t->SetPixels({Color32(1, 0, 0, 1)});  // wrong count: refused
    EXPECT_FALSE(changed());
    // The refused single pixel changed nothing: the second one is still the green set before.
    EXPECT_EQ(t->GetPixel(1, 0), Color32(0, 1, 0, 1));
    t->filterMode(FilterMode::Point);
    EXPECT_TRUE(changed());
    // Setting the value it already has must not cause another upload.
    t->filterMode(FilterMode::Point);
    EXPECT_FALSE(changed());
    t->wrapMode(TextureWrapMode::Clamp);
    EXPECT_TRUE(changed());
}

TEST(Texture, SizesOutsideTheLimitAreClampedWithAnError) {
    HeadlessApp app(BareApp());
    auto negative = Texture::Create("neg", -5, 3);
    // -5 is clamped to 0, and a texture without area has no pixels to hold.
    EXPECT_EQ(negative->width(), 0);
    EXPECT_FALSE(negative->hasPixels());
    // Made without pixels, so the clamped height costs no memory here.
    auto huge = Texture::CreateWithoutPixels("huge", 3, 1 << 30);
    EXPECT_EQ(huge->height(), Texture::kMaxSize);
    EXPECT_TRUE(app.LogContains("Texture 'neg'", LogLevel::Error));
    EXPECT_TRUE(app.LogContains("Texture 'huge'", LogLevel::Error));
}

TEST(Sprite, CreateRefusesWhatCannotBeDrawn) {
    HeadlessApp app(BareApp());
    auto t = Texture::CreateWithoutPixels("atlas", 64, 32);
    struct Case {
        const char* what;
        std::shared_ptr<Texture> texture;
        Rect rect;
        float ppu;
    };
    // Comparisons with NaN are false, so a check that looks for an edge being outside would let it
    // pass; the rectangle has to be proven inside instead.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The texture is 64 x 32: 60 + 8 = 68 passes the right edge, a y of -1 starts below the
    // bottom, and 0 pixels per unit would be a division by zero.
    for (const Case& c :
         {Case{"null texture", nullptr, Rect(0, 0, 1, 1), 100.0f},
          Case{"past the right edge", t, Rect(60, 0, 8, 8), 100.0f},
          Case{"below the bottom", t, Rect(0, -1, 8, 8), 100.0f}, Case{"empty", t, Rect(0, 0, 0, 8), 100.0f},
          Case{"NaN rect", t, Rect(nan, 0, 8, 8), 100.0f}, Case{"zero ppu", t, Rect(0, 0, 8, 8), 0.0f}}) {
        EXPECT_EQ(Sprite::Create(c.texture, c.rect, {0.5f, 0.5f}, c.ppu), nullptr) << c.what;
    }
    auto whole = Sprite::Create(t, Rect(0, 0, 64, 32));
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->uvRect(), Rect(0, 0, 1, 1));
    // 64 and 32 pixels at the default of 100 per unit. The zero centre below shows that the
    // default pivot is the middle.
    EXPECT_EQ(whole->bounds().size, Vector3(0.64f, 0.32f, 0.0f));
    EXPECT_EQ(whole->bounds().center, Vector3::zero());
}

// A renderer that took the texture at some revision asks what to send again: all of it, the rows
// edits touched since, or nothing.
TEST(Texture, ChangesSinceARevisionNameTheRowsEditedOrTheWholeTexture) {
    HeadlessApp app(BareApp());
    auto t = Texture::CreateR8("atlas", 8, 64);
    const uint64_t fresh = t->revision();
    // The end row is exclusive: this marks rows 10 to 13, and the next Apply marks row 30 alone.
    t->Apply(10, 14);
    const uint64_t afterFirst = t->revision();
    t->Apply(30, 31);
    const uint64_t afterSecond = t->revision();
    struct Case {
        const char* what;
        uint64_t seen;
        Texture::Changes expected;
    };
    // Edits since a revision are joined into one span: 10 to 14 and 30 to 31 give 10 to 31,
    // untouched rows between them included. Revision 0 stands for never taken, and equal begin and
    // end mean there is nothing to send.
    for (const Case& c : {Case{"never taken", 0, {true, 0, 64}},
                          Case{"taken before both edits", fresh, {false, 10, 31}},
                          Case{"taken between them", afterFirst, {false, 30, 31}},
                          Case{"up to date", afterSecond, {false, 0, 0}}}) {
        const Texture::Changes got = t->ChangesSince(c.seen);
        EXPECT_EQ(got.whole, c.expected.whole) << c.what;
        EXPECT_EQ(got.begin, c.expected.begin) << c.what;
        EXPECT_EQ(got.end, c.expected.end) << c.what;
    }
    // A change of the whole (a filter mode) makes every older revision take it all, once.
    t->filterMode(FilterMode::Point);
    EXPECT_TRUE(t->ChangesSince(afterSecond).whole);
    const uint64_t afterWhole = t->revision();
    t->Apply(2, 3);
    // A revision taken after the whole change needs just the later rows again.
    EXPECT_FALSE(t->ChangesSince(afterWhole).whole);
    EXPECT_EQ(t->ChangesSince(afterWhole).begin, 2);
    t->Apply(5, 99);  // clamped to the texture
    // The end 99 is cut to the height of 64.
    EXPECT_EQ(t->ChangesSince(afterWhole).end, 64);
}

TEST(Texture, AnR8TextureHoldsOneByteATexelReadAsWhiteWithThatAlpha) {
    HeadlessApp app(BareApp());
    auto t = Texture::CreateR8("coverage", 4, 2);
    EXPECT_EQ(t->format(), TextureFormat::R8);
    ASSERT_TRUE(t->hasPixels());
    // The bytes are in r8(), so pixels() is empty although hasPixels() is true; code that walks
    // pixels() must look at the format first.
    EXPECT_TRUE(t->pixels().empty());
    ASSERT_EQ(t->r8().size(), 8u);
    t->SetPixel(1, 1, Color32{10, 20, 30, 200});
    // Index 1 * 4 + 1 = 5. The alpha of 200 is kept and the colour is dropped, so it reads back as
    // white.
    EXPECT_EQ(t->r8()[5], 200);
    EXPECT_EQ(t->GetPixel(1, 1), (Color32{255, 255, 255, 200}));
    uint8_t* row = t->R8Row(0);
    ASSERT_NE(row, nullptr);
    // The row pointer leads into the texture's own storage, so the write shows in GetPixel at
    // once.
    row[3] = 7;
    EXPECT_EQ(t->GetPixel(3, 0).a, 7);
    // Out of range or the wrong format: an error, nothing written, no crash.
    EXPECT_EQ(t->R8Row(2), nullptr);
    EXPECT_EQ(Texture::Create("rgba", 2, 2)->R8Row(0), nullptr);
    const auto before = t->r8();
    // Eight pixels is the right count for 4 x 2, so the format alone is the reason for the
    // refusal.
    t->SetPixels(std::vector<Color32>(8));
    EXPECT_EQ(t->r8(), before);
}

}  // namespace
}  // namespace Platform
