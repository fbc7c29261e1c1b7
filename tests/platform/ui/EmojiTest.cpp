/*
 * Checks that emoji text becomes a sprite drawn in colour, and that text the font lacks, or a font
 * file that does not exist, gives one shared placeholder. The font path and the sprite cache are
 * static state in Emoji, so a test that changes the path sets it again before it ends. Tests that
 * expect a warning first create a HeadlessApp, whose log they read.
 */
#include "platform/harness/HeadlessApp.h"
#include "platform/ui/Emoji.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Platform {
namespace {

struct PixelCounts {
    int32_t opaque = 0;
    int32_t coloured = 0;  // opaque and not grey
};

PixelCounts Count(const Texture& texture) {
    PixelCounts counts;
    for (Color32 p : texture.pixels()) {
        // Faint pixels, such as soft edges, are left out of both counts.
        if (p.a < 200) continue;
        ++counts.opaque;
        // The gap between the strongest and weakest channel: (255, 204, 0) gives 255 and counts as
        // coloured, while an even grey gives 0.
        const int spread = std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b});
        if (spread > 60) ++counts.coloured;
    }
    return counts;
}

class EmojiTest : public ::testing::Test {
protected:
    // Without the font the tests are skipped, not failed, and their bodies do not run.
    void SetUp() override {
        if (!std::filesystem::exists(Emoji::FontPath()))
            GTEST_SKIP() << "no emoji font at " << Emoji::FontPath();
    }
};

TEST_F(EmojiTest, GamePadRendersInColourAboutOneUnitWide) {
    const std::shared_ptr<Sprite> sprite = Emoji::Sprite("🎮");
    ASSERT_TRUE(sprite);
    ASSERT_NE(sprite, Emoji::Placeholder());
    const Texture& texture = *sprite->texture();
    EXPECT_GT(texture.width(), 64);
    const PixelCounts counts = Count(texture);
    EXPECT_GT(counts.opaque, 1000);
    EXPECT_GT(counts.coloured, 100);
    // Bounds are in world units, so this holds whatever the texture's width in pixels.
    EXPECT_NEAR(sprite->bounds().size.x, 1.0f, 0.01f);
    EXPECT_EQ(Emoji::Sprite("🎮"), sprite) << "cached per text";
}

TEST_F(EmojiTest, SequencesDrawTheirFirstCodePoint) {
    const std::shared_ptr<Sprite> heart = Emoji::Sprite("❤");
    const std::shared_ptr<Sprite> selected = Emoji::Sprite("❤️");     // with U+FE0F
    const std::shared_ptr<Sprite> joined = Emoji::Sprite("👩‍🍳");  // woman, ZWJ, cooking
    const std::shared_ptr<Sprite> woman = Emoji::Sprite("👩");
    // Placeholders on both sides would make the pixel comparisons below pass with nothing drawn.
    for (const auto& s : {heart, selected, joined, woman}) ASSERT_NE(s, Emoji::Placeholder());
    EXPECT_EQ(selected->texture()->pixels(), heart->texture()->pixels());
    EXPECT_EQ(joined->texture()->pixels(), woman->texture()->pixels());
}

TEST_F(EmojiTest, TextTheFontLacksGivesThePlaceholder) {
    // No text at all, a byte that cannot occur in UTF-8, and the well-formed encoding of the
    // noncharacter U+FFFF.
    for (const char* text : {"", "\xff", "\xef\xbf\xbf"}) {
        EXPECT_EQ(Emoji::Sprite(text), Emoji::Placeholder()) << text;
    }
}

// An emoji's pixels are decoded when they are first read. A font changed in between (which closes
// the face the sprite was sized from) leaves that texture empty with a warning, not drawn from a
// closed face.
TEST_F(EmojiTest, PixelsReadAfterTheFontChangedAreEmptyWithAWarning) {
    AppDefinition app;
    app.firstScene = "S";
    app.scenes.push_back({"S", [] {}});
    HeadlessApp headless(app);
    const std::shared_ptr<Sprite> early = Emoji::Sprite("\xF0\x9F\x8E\xB8");  // guitar
    ASSERT_NE(early, Emoji::Placeholder());
    const std::string path = Emoji::FontPath();
    // Nothing has read the sprite's pixels so far. A Count before this call would decode them from
    // the face that is still open, and the case would not arise.
    Emoji::SetFontPath(path);  // the same file, opened again: another face
    const Texture& texture = *early->texture();
    EXPECT_EQ(Count(texture).opaque, 0);
    // Empty means without opaque pixels, not without a buffer: it still has one entry per texel,
    // so indexing by width and height stays in bounds.
    EXPECT_EQ(texture.pixels().size(), static_cast<size_t>(texture.width() * texture.height()));
    EXPECT_TRUE(headless.LogContains("could not draw", LogLevel::Warning));
    const std::shared_ptr<Sprite> again = Emoji::Sprite("\xF0\x9F\x8E\xB8");
    EXPECT_NE(again, early) << "the cache went with the old face";
    EXPECT_GT(Count(*again->texture()).coloured, 100);
    Emoji::SetFontPath("");
}

TEST(EmojiMissingFont, WarnsOnceAndGivesAGreyRoundedSquare) {
    AppDefinition app;
    app.firstScene = "S";
    app.scenes.push_back({"S", [] {}});
    HeadlessApp headless(app);
    Emoji::SetFontPath("/nonexistent/NotoColorEmoji.ttf");
    const std::shared_ptr<Sprite> a = Emoji::Sprite("🎮");
    const std::shared_ptr<Sprite> b = Emoji::Sprite("⚽");
    ASSERT_TRUE(a);
    EXPECT_EQ(a, Emoji::Placeholder());
    EXPECT_EQ(b, a);
    const Texture& texture = *a->texture();
    EXPECT_EQ(texture.GetPixel(0, 0).a, 0) << "rounded corner";
    const Color32 centre = texture.GetPixel(texture.width() / 2, texture.height() / 2);
    EXPECT_EQ(centre.a, 255);
    EXPECT_EQ(centre.r, centre.g);
    EXPECT_EQ(centre.g, centre.b);
    int32_t warnings = 0;
    for (const LogLine& line : headless.log()) warnings += line.level == LogLevel::Warning ? 1 : 0;
    // Two different emoji were asked for, so the warning must come once for the font, not once for
    // each text.
    EXPECT_EQ(warnings, 1);
    Emoji::SetFontPath("");
    EXPECT_NE(Emoji::Sprite("🎮"), Emoji::Placeholder()) << "the default font again";
}

}  // namespace
}  // namespace Platform
