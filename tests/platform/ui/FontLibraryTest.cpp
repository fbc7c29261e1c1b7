/*
 * Checks how text becomes glyph quads on atlas pages: measuring, lines, wrapping, alignment,
 * caching, the release of unused sizes, and the results without a font. FontLibrary is static, so
 * its glyphs, cached layouts and font folder carry over from test to test. Tests that count pages
 * or sizes therefore call SetFontDir first to start with none, and those that compare atlas
 * revisions use pixel sizes found in no other test. Layout returns a reference to an entry the
 * library keeps, which lets a test compare addresses to see a cache hit.
 */
#include "platform/harness/HeadlessApp.h"
#include "platform/ui/FontLibrary.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace Platform {
namespace {

// Turns a quad's uv rectangle back into texels and stops at the first one with coverage, which the
// single-channel atlas gives as alpha. On an atlas 512 wide, a uv.x of 0.25 starts at column 128.
// The far edges are exclusive, so a neighbouring glyph there does not count, and an empty
// rectangle gives false.
bool AnyCoverage(const Texture& atlas, Rect uv) {
    const int32_t x0 = static_cast<int32_t>(uv.x * static_cast<float>(atlas.width()));
    const int32_t y0 = static_cast<int32_t>(uv.y * static_cast<float>(atlas.height()));
    const int32_t x1 = static_cast<int32_t>(uv.xMax() * static_cast<float>(atlas.width()));
    const int32_t y1 = static_cast<int32_t>(uv.yMax() * static_cast<float>(atlas.height()));
    for (int32_t y = y0; y < y1; ++y) {
        for (int32_t x = x0; x < x1; ++x) {
            if (atlas.GetPixel(x, y).a > 0) return true;
        }
    }
    return false;
}

class FontLibraryTest : public ::testing::Test {
protected:
    // A skip here keeps the body from running, so the tests below can rely on a font. The case
    // without one stands outside this fixture.
    void SetUp() override {
        if (!FontLibrary::FontPath()) GTEST_SKIP() << "no font installed in " << FontLibrary::FontDir();
    }
};

TEST_F(FontLibraryTest, MeasureGrowsWithSizeAndLength) {
    struct Case {
        const char* shorter;
        float shorterSize;
        const char* longer;
        float longerSize;
    };
    // Each row changes one thing: the first the size, the other two the length. The last uses
    // characters of several bytes.
    const Case cases[] = {
        {"Hello", 16, "Hello", 32},
        {"Hello", 24, "Hello world", 24},
        {"あい", 24, "あいうえお", 24},
    };
    for (const Case& c : cases) {
        const Vector2 a = FontLibrary::Measure(c.shorter, c.shorterSize);
        const Vector2 b = FontLibrary::Measure(c.longer, c.longerSize);
        EXPECT_GT(a.x, 0.0f) << c.shorter;
        EXPECT_GT(b.x, a.x) << c.shorter << " -> " << c.longer;
        // Equal heights are allowed, because longer text of the same size still fills one line.
        EXPECT_GE(b.y, a.y);
    }
}

TEST_F(FontLibraryTest, NewlineMakesASecondLineBelowTheFirst) {
    const TextLayout& one = FontLibrary::Layout("AB", 20, Rect(0, 0, 400, 400), TextAnchor::UpperLeft, false);
    EXPECT_EQ(one.lineCount, 1);
    const float oneHeight = one.size.y;
    const TextLayout& two =
        FontLibrary::Layout("A\nB", 20, Rect(0, 0, 400, 400), TextAnchor::UpperLeft, false);
    ASSERT_EQ(two.lineCount, 2);
    // The newline ends a line but makes no quad.
    ASSERT_EQ(two.quads.size(), 2u);
    // The height comes from the number of lines and the line height, not from the ink, so it
    // doubles exactly.
    EXPECT_FLOAT_EQ(two.size.y, 2.0f * oneHeight);
    EXPECT_FLOAT_EQ(two.size.y, 2.0f * FontLibrary::LineHeight(20));
    // Bottom-left origin: the second line sits lower, and both start at the left edge.
    EXPECT_LT(two.quads[1].screenPixels.yMax(), two.quads[0].screenPixels.y + 1.0f);
    // A and B have different space to the left of their ink, hence the few pixels of slack.
    EXPECT_NEAR(two.quads[0].screenPixels.x, two.quads[1].screenPixels.x, 3.0f);
    // Upper alignment puts the text against the top of the box.
    EXPECT_LE(two.quads[0].screenPixels.yMax(), 400.0f);
    EXPECT_GT(two.quads[0].screenPixels.yMax(), 400.0f - FontLibrary::LineHeight(20));
}

TEST_F(FontLibraryTest, JapaneseTextLaysOutOneGlyphPerCharacter) {
    const TextLayout& layout =
        FontLibrary::Layout("こんにちは世界", 32, Rect(0, 0, 1000, 100), TextAnchor::MiddleLeft, false);
    // Seven characters of three UTF-8 bytes each: 21 quads would mean that bytes were taken for
    // characters.
    ASSERT_EQ(layout.quads.size(), 7u);
    for (const GlyphQuad& q : layout.quads) {
        EXPECT_GT(q.screenPixels.width, 0.0f);
        EXPECT_EQ(q.texture, layout.atlas.get());
        EXPECT_TRUE(AnyCoverage(*layout.atlas, q.uv));
    }
    // Such characters are about as wide as the font size, near 7 * 32 = 224 in all; the bound of
    // 192 leaves room for narrower ones.
    EXPECT_GT(layout.size.x, 32.0f * 6.0f);
}

TEST_F(FontLibraryTest, InvalidUtf8LaysOutWithoutCrashing) {
    // In order: a byte that is never valid, a two-byte and a three-byte sequence cut short, an
    // overlong slash, an encoded surrogate, and a zero byte inside the text. The last needs its
    // length given, or the string would end after the x.
    const std::string inputs[] = {"\xff",     "a\xc3",        "\xe3\x81",
                                  "\xc0\xaf", "\xed\xa0\x80", std::string("x\0y", 3)};
    for (const std::string& text : inputs) {
        const TextLayout& layout =
            FontLibrary::Layout(text, 18, Rect(0, 0, 300, 50), TextAnchor::UpperLeft, true);
        EXPECT_EQ(layout.lineCount, 1) << text.size();
        // Malformed bytes must still take up width, not vanish.
        EXPECT_GT(layout.size.x, 0.0f);
    }
}

TEST_F(FontLibraryTest, AtlasHoldsSingleChannelCoverageAndANewGlyphSendsItsRowsOnly) {
    const TextLayout& first =
        FontLibrary::Layout("W", 41, Rect(0, 0, 100, 100), TextAnchor::UpperLeft, false);
    ASSERT_EQ(first.quads.size(), 1u);
    // A shared pointer of its own lets the test go on watching the same atlas through the later
    // layouts.
    const std::shared_ptr<Texture> atlas = first.atlas;
    ASSERT_TRUE(atlas && atlas->hasPixels());
    // One byte a texel, drawn white with it as alpha.
    EXPECT_EQ(atlas->format(), TextureFormat::R8);
    EXPECT_TRUE(AnyCoverage(*atlas, first.quads[0].uv));

    const uint64_t revision = atlas->revision();
    (void)FontLibrary::Layout("W", 41, Rect(0, 0, 100, 100), TextAnchor::UpperLeft, false);
    EXPECT_EQ(atlas->revision(), revision) << "a cached layout must not touch the atlas";
    // W is on the atlas already, so q is the only glyph this call has to add.
    const TextLayout& more = FontLibrary::Layout("Wq", 41, Rect(0, 0, 100, 100), TextAnchor::UpperLeft, false);
    EXPECT_GT(atlas->revision(), revision) << "a new glyph must reach the renderer";
    ASSERT_EQ(more.atlas, atlas);
    const Texture::Changes changes = atlas->ChangesSince(revision);
    EXPECT_FALSE(changes.whole) << "a new glyph must not send the whole atlas again";
    // The first atlas row of the q. The changed rows must reach from there over its whole height;
    // quad heights serve as row counts, as one texel is drawn to one pixel here.
    const float q = more.quads[1].uv.y * static_cast<float>(atlas->height());
    EXPECT_LE(static_cast<float>(changes.begin), q);
    EXPECT_GE(static_cast<float>(changes.end), q + more.quads[1].screenPixels.height);
    // At size 41 this allows 82 rows: room for the glyph and some margin, but far from a whole
    // page.
    EXPECT_LE(changes.end - changes.begin, 2 * 41) << "only the rows of the new glyph";
}

TEST_F(FontLibraryTest, ANewSizeComesWithItsDigitsSoAClockTouchesNoAtlas) {
    const TextLayout& first = FontLibrary::Layout("0:40", 57, Rect(0, 0, 300, 100), TextAnchor::UpperLeft, false);
    const std::shared_ptr<Texture> atlas = first.atlas;
    ASSERT_TRUE(atlas);
    const uint64_t revision = atlas->revision();
    // Together with the first text these use all ten digits, so a digit that was not laid down
    // with the new size would raise the revision.
    for (const char* text : {"0:39", "0:38", "0:27", "0:16", "0:05"}) {
        const TextLayout& layout = FontLibrary::Layout(text, 57, Rect(0, 0, 300, 100), TextAnchor::UpperLeft, false);
        EXPECT_EQ(layout.quads.size(), 4u) << text;
        for (const GlyphQuad& quad : layout.quads) EXPECT_TRUE(AnyCoverage(*atlas, quad.uv)) << text;
    }
    EXPECT_EQ(atlas->revision(), revision);
}

// Sizes share pages; a size nothing lays out for a while lets its glyphs go, and a page left
// without sizes is freed. Frames that go on laying out a live size allocate nothing meanwhile.
TEST_F(FontLibraryTest, ASizeNoLayoutUsesIsLetGoAndItsEmptyPageFreed) {
    FontLibrary::SetFontDir("");  // starts from no glyphs at all
    const Rect box(0, 0, 400, 100);
    (void)FontLibrary::Layout("Kept", 30, box, TextAnchor::UpperLeft, false);
    (void)FontLibrary::Layout("Dropped", 77, box, TextAnchor::UpperLeft, false);
    const FontLibrary::AtlasStats both = FontLibrary::Stats();
    EXPECT_EQ(both.sizes, 2);
    EXPECT_EQ(both.pages, 1) << "sizes share a page";
    // Taken after both sizes are laid out, so that only the steady frames are measured.
    const int64_t before = TestSupport::AllocationCount();
    // Size 77 goes unused for all 1000 frames while size 30 is asked for in each one. The test
    // does not pin the frame at which a size is let go, only that it is within this many.
    for (int frame = 0; frame < 1000; ++frame) {
        (void)FontLibrary::Layout("Kept", 30, box, TextAnchor::UpperLeft, false);
        FontLibrary::EndFrame();
    }
    EXPECT_EQ(TestSupport::AllocationCount(), before) << "steady frames allocate nothing";
    EXPECT_EQ(FontLibrary::Stats().sizes, 1);
    EXPECT_EQ(FontLibrary::Stats().pages, 1);
    // With no layouts at all the last size goes too, and its page with it.
    for (int frame = 0; frame < 1000; ++frame) FontLibrary::EndFrame();
    EXPECT_EQ(FontLibrary::Stats().sizes, 0);
    EXPECT_EQ(FontLibrary::Stats().pages, 0);
    EXPECT_EQ(FontLibrary::Stats().bytes, 0u);
    // A size let go comes back whole when it is asked for again.
    const TextLayout& again = FontLibrary::Layout("Dropped", 77, box, TextAnchor::UpperLeft, false);
    ASSERT_EQ(again.quads.size(), 7u);
    for (const GlyphQuad& quad : again.quads) EXPECT_TRUE(AnyCoverage(*again.atlas, quad.uv));
}

// A page full of several sizes' glyphs: the size that runs out starts over on a page of its own,
// and its layouts still find every glyph.
TEST_F(FontLibraryTest, ASizeThatOutgrowsItsSharedPageMovesToOneOfItsOwn) {
    FontLibrary::SetFontDir("");
    const std::string kana = "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん";
    // Fourteen sizes, 60 to 190, of 46 characters each, enough to overflow a page.
    for (int size = 60; size < 200; size += 10) {
        (void)FontLibrary::Layout(kana, static_cast<float>(size), Rect(0, 0, 20000, 400),
                                  TextAnchor::UpperLeft, false);
    }
    const FontLibrary::AtlasStats stats = FontLibrary::Stats();
    // At least two pages means that one filled up; fewer pages than sizes means that sizes still
    // share.
    EXPECT_GE(stats.pages, 2);
    EXPECT_LT(stats.pages, stats.sizes);
    // Asks for every size again once all the moves are over, so layouts first made before a move
    // are checked against the page that now holds their glyphs.
    for (int size = 60; size < 200; size += 10) {
        const TextLayout& layout =
            FontLibrary::Layout(kana, static_cast<float>(size), Rect(0, 0, 20000, 400), TextAnchor::UpperLeft, false);
        ASSERT_EQ(layout.quads.size(), 46u) << size;
        for (const GlyphQuad& quad : layout.quads) {
            EXPECT_EQ(quad.texture, layout.atlas.get());
            EXPECT_TRUE(AnyCoverage(*layout.atlas, quad.uv)) << size;
        }
    }
    FontLibrary::SetFontDir("");
}

// Measuring (a best fit tries several sizes) takes the advances alone: no glyph goes on a page,
// and the size agrees with the layout drawn later, whose glyphs are all there.
TEST_F(FontLibraryTest, MeasuringRasterizesNothingAndAgreesWithTheLayout) {
    struct Case {
        const char* text;
        float pixelSize;
        size_t quads;
    };
    // The counts take in only characters with ink: the first text has 4 + 3 + 7 + 6 = 20 besides
    // its spaces, and tabs, newlines and blanks add none.
    const Case cases[] = {
        {"Find her perfect match!", 43.0f, 20},
        {"a\tb  c", 19.0f, 3},
        {"彼女と趣味が3つとも同じ男性を\n台の上にドラッグしよう", 27.0f, 26},
        {"   ", 33.0f, 0},
    };
    for (const Case& c : cases) {
        // Drops the glyphs and measurements of the case before, so the counts below belong to this
        // one alone.
        FontLibrary::SetFontDir("");
        const Vector2 measured = FontLibrary::Measure(c.text, c.pixelSize);
        EXPECT_EQ(FontLibrary::Stats().pages, 0) << c.text;
        EXPECT_EQ(FontLibrary::Stats().sizes, 0) << c.text;
        EXPECT_EQ(FontLibrary::Measure(c.text, c.pixelSize), measured) << "cached: " << c.text;
        const TextLayout& layout =
            FontLibrary::Layout(c.text, c.pixelSize, Rect(0, 0, 4000, 400), TextAnchor::UpperLeft, false);
        EXPECT_EQ(layout.size, measured) << c.text;
        ASSERT_EQ(layout.quads.size(), c.quads) << c.text;
        for (const GlyphQuad& quad : layout.quads) EXPECT_TRUE(AnyCoverage(*layout.atlas, quad.uv)) << c.text;
        // Blank text counts as a size too, although it has no quads.
        EXPECT_EQ(FontLibrary::Stats().sizes, 1) << c.text;
    }
    FontLibrary::SetFontDir("");
}

TEST_F(FontLibraryTest, SameCallReturnsTheCachedLayout) {
    const TextLayout* a =
        &FontLibrary::Layout("Cached", 22, Rect(5, 5, 200, 40), TextAnchor::MiddleCenter, false);
    const TextLayout* b =
        &FontLibrary::Layout("Cached", 22, Rect(5, 5, 200, 40), TextAnchor::MiddleCenter, false);
    // The same address, so the very same entry and not an equal copy.
    EXPECT_EQ(a, b);
    const int64_t before = TestSupport::AllocationCount();
    for (int frame = 0; frame < 10; ++frame) {
        (void)FontLibrary::Layout("Cached", 22, Rect(5, 5, 200, 40), TextAnchor::MiddleCenter, false);
    }
    EXPECT_EQ(TestSupport::AllocationCount(), before) << "a cached layout allocates nothing";
    // Quads hold absolute positions, so the box is part of what identifies a cached layout: one
    // pixel to the right needs another entry.
    const TextLayout* moved =
        &FontLibrary::Layout("Cached", 22, Rect(6, 5, 200, 40), TextAnchor::MiddleCenter, false);
    ASSERT_FALSE(moved->quads.empty());
    // The older entry is read after a new one was added, so adding must leave existing entries
    // valid.
    EXPECT_NE(moved->quads[0].screenPixels.x, b->quads[0].screenPixels.x);
}

TEST_F(FontLibraryTest, AlignmentPlacesTheLineInTheBox) {
    const Rect box(100, 200, 400, 100);
    struct Case {
        TextAnchor anchor;
        float expectedCenterX;
        float expectedCenterY;
    };
    // The centre is 100 + 400 / 2 = 300 and 200 + 100 / 2 = 250. The -1 values fill fields that
    // the corner branches do not read.
    const Case cases[] = {
        {TextAnchor::MiddleCenter, 300, 250},
        {TextAnchor::UpperLeft, -1, -1},
        {TextAnchor::LowerRight, -1, -1},
    };
    for (const Case& c : cases) {
        const TextLayout& layout = FontLibrary::Layout("Mm", 30, box, c.anchor, false);
        ASSERT_EQ(layout.quads.size(), 2u);
        const float left = layout.quads.front().screenPixels.x;
        const float right = layout.quads.back().screenPixels.xMax();
        // M is taller than m, so the ink's extent is taken over both quads.
        const float bottom = std::min(layout.quads[0].screenPixels.y, layout.quads[1].screenPixels.y);
        const float top = std::max(layout.quads[0].screenPixels.yMax(), layout.quads[1].screenPixels.yMax());
        if (c.anchor == TextAnchor::MiddleCenter) {
            EXPECT_NEAR((left + right) * 0.5f, c.expectedCenterX, 4.0f);
            // The slack is wider than for x because the line's full height is centred, with its
            // room above and below the letters, not the ink.
            EXPECT_NEAR((bottom + top) * 0.5f, c.expectedCenterY, 10.0f);
        } else if (c.anchor == TextAnchor::UpperLeft) {
            EXPECT_NEAR(left, box.x, 4.0f);
            EXPECT_NEAR(top, box.yMax(), 16.0f);  // the ascender stands above the capitals
        } else {
            EXPECT_NEAR(right, box.xMax(), 4.0f);
            // Neither letter reaches below the baseline, so the room for descenders stays free
            // under the ink.
            EXPECT_NEAR(bottom, box.y, 16.0f);
        }
    }
}

TEST_F(FontLibraryTest, WrapBreaksAtSpacesAndBetweenJapaneseCharacters) {
    const char* texts[] = {"one two three four five six seven", "あいうえおかきくけこさしすせそ"};
    for (const char* text : texts) {
        const float width = FontLibrary::Measure(text, 20).x;
        // A little over a third of the unwrapped width. Text 300 wide gets a box of 110, and as
        // two lines hold at most 220, a third is needed.
        const Rect box(0, 0, width / 3.0f + 10.0f, 500);
        const TextLayout& wrapped = FontLibrary::Layout(text, 20, box, TextAnchor::UpperLeft, true);
        EXPECT_GE(wrapped.lineCount, 3) << text;
        EXPECT_LE(wrapped.size.x, box.width) << text;
        // Ink may stand slightly past a glyph's advance, so it gets two pixels more than the
        // measured width.
        for (const GlyphQuad& q : wrapped.quads) EXPECT_LE(q.screenPixels.xMax(), box.width + 2.0f) << text;
        const TextLayout& unwrapped = FontLibrary::Layout(text, 20, box, TextAnchor::UpperLeft, false);
        EXPECT_EQ(unwrapped.lineCount, 1);
    }
}

TEST_F(FontLibraryTest, TabsAdvanceToTheNextStop) {
    const float plain = FontLibrary::Measure("ab", 20).x;
    const float tabbed = FontLibrary::Measure("a\tb", 20).x;
    // A tab that was dropped, or treated as a single space, would not exceed this width.
    EXPECT_GT(tabbed, plain + FontLibrary::Measure(" ", 20).x);
}

TEST_F(FontLibraryTest, RasterizeToTextureBakesTheTextInItsColour) {
    const Color gold(1.0f, 0.8f, 0.0f, 1.0f);
    const std::shared_ptr<Texture> texture = FontLibrary::RasterizeToTexture("Logo", 48, gold);
    ASSERT_TRUE(texture);
    const Vector2 size = FontLibrary::Measure("Logo", 48);
    // Rounded up so that a fraction of a pixel does not cut off the text: 100.2 gives 101.
    EXPECT_EQ(texture->width(), static_cast<int32_t>(std::ceil(size.x)));
    EXPECT_EQ(texture->height(), static_cast<int32_t>(std::ceil(size.y)));
    int32_t opaque = 0;
    for (Color32 p : texture->pixels()) {
        // Every pixel carries the full colour, the see-through ones too, with 0.8 * 255 = 204 for
        // green; only alpha holds the glyph's shape.
        EXPECT_EQ(p.r, 255);
        EXPECT_EQ(p.g, 204);
        if (p.a > 200) ++opaque;
    }
    EXPECT_GT(opaque, 50);
}

TEST(FontLibraryMissingFont, WarnsOnceAndLaysOutNothing) {
    AppDefinition app;
    app.firstScene = "S";
    app.scenes.push_back({"S", [] {}});
    // Must exist before the folder is changed, so that its log catches the warning.
    HeadlessApp headless(app);
    FontLibrary::SetFontDir("/nonexistent/fonts");
    const TextLayout& layout =
        FontLibrary::Layout("Hello", 20, Rect(0, 0, 100, 100), TextAnchor::UpperLeft, true);
    EXPECT_TRUE(layout.quads.empty());
    EXPECT_EQ(FontLibrary::Measure("Hello", 20).x, 0.0f);
    const std::shared_ptr<Texture> baked = FontLibrary::RasterizeToTexture("Hello", 20, Color::white());
    // Without a font the result is a texture of width 1, not null, so a caller can use it without
    // a check.
    ASSERT_TRUE(baked);
    EXPECT_EQ(baked->width(), 1);
    EXPECT_FALSE(FontLibrary::FontPath().has_value());
    int32_t warnings = 0;
    for (const LogLine& line : headless.log()) {
        if (line.level == LogLevel::Warning && line.text.find("No font found") != std::string::npos)
            ++warnings;
    }
    // Layout, Measure, RasterizeToTexture and FontPath have each met the missing font by now, yet
    // it is reported once.
    EXPECT_EQ(warnings, 1);
    // The folder outlives this test; left as it was, the fixture's tests that run later would find
    // no font and be skipped.
    FontLibrary::SetFontDir("");
}

}  // namespace
}  // namespace Platform
