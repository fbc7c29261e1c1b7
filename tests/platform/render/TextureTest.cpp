#include "platform/harness/HeadlessApp.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "support/TestApps.h"

#include <gtest/gtest.h>

#include <climits>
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
    EXPECT_EQ(t->pixels()[5], Color32(1, 2, 3, 4));
    EXPECT_EQ(t->pixels()[3], Color32(255, 128, 0, 255));
}

TEST(Texture, OutOfBoundsOrPixellessAccessIsAnErrorAndChangesNothing) {
    HeadlessApp app(BareApp());
    auto t = Texture::Create("grid", 2, 2);
    const auto before = t->pixels();
    struct Case {
        int32_t x, y;
    };
    for (const Case c : {Case{-1, 0}, Case{0, -1}, Case{2, 0}, Case{0, 2}, Case{INT32_MAX, INT32_MAX}}) {
        t->SetPixel(c.x, c.y, Color32(9, 9, 9, 9));
        EXPECT_EQ(t->GetPixel(c.x, c.y), Color32()) << c.x << "," << c.y;
    }
    EXPECT_EQ(t->pixels(), before);
    EXPECT_TRUE(app.LogContains("outside texture 'grid'", LogLevel::Error));

    auto named = Texture::CreateWithoutPixels("named", 64, 64);
    EXPECT_FALSE(named->hasPixels());
    EXPECT_EQ(named->width(), 64);
    named->SetPixel(0, 0, Color32(1, 1, 1, 1));
    EXPECT_EQ(named->GetPixel(0, 0), Color32());
    EXPECT_TRUE(app.LogContains("holds no pixels", LogLevel::Error));
}

TEST(Texture, RevisionGrowsWithWhatARendererUploadsAndOnlyThen) {
    HeadlessApp app(BareApp());
    auto t = Texture::Create("t", 2, 1);
    uint64_t seen = t->revision();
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
    EXPECT_EQ(t->GetPixel(1, 0), Color32(0, 1, 0, 1));
    t->filterMode(FilterMode::Point);
    EXPECT_TRUE(changed());
    t->filterMode(FilterMode::Point);
    EXPECT_FALSE(changed());
    t->wrapMode(TextureWrapMode::Clamp);
    EXPECT_TRUE(changed());
}

TEST(Texture, SizesOutsideTheLimitAreClampedWithAnError) {
    HeadlessApp app(BareApp());
    auto negative = Texture::Create("neg", -5, 3);
    EXPECT_EQ(negative->width(), 0);
    EXPECT_FALSE(negative->hasPixels());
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
    const float nan = std::numeric_limits<float>::quiet_NaN();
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
    EXPECT_EQ(whole->bounds().size, Vector3(0.64f, 0.32f, 0.0f));
    EXPECT_EQ(whole->bounds().center, Vector3::zero());
}

}  // namespace
}  // namespace Platform
