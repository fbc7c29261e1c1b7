#pragma once

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/render/Texture.h"
#include "platform/ui/TextAnchor.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// One glyph of laid-out text: where it goes on the screen and where it is in the atlas.
struct GlyphQuad {
    // Screen pixels, origin bottom-left.
    Rect screenPixels;
    // Atlas texture coordinates, 0 to 1, v up like the texture's rows.
    Rect uv;
    // The atlas the uv refers to; borrowed, kept alive by the owning TextLayout.
    const Texture* texture = nullptr;
};

// A piece of text laid out in a box: glyph quads to draw and the size the text takes.
struct TextLayout {
    std::vector<GlyphQuad> quads;
    // Pixels: the widest line by the number of lines times the line height.
    Vector2 size{};
    int32_t lineCount = 0;
    // The R8 page of glyph coverage the quads draw from; shared with other layouts and sizes.
    std::shared_ptr<Texture> atlas;
};

// Text through FreeType with the game's font (M PLUS 1, Latin and Japanese), found at run time.
// Glyphs are rasterized on demand into single-channel (R8) atlas pages shared by every pixel size;
// each size keeps its glyphs on one page, and a size comes with its digits when it is first drawn.
// New glyphs publish only the rows they took, so a renderer sends just those. A size no layout asks
// for in a while gives its glyphs up at EndFrame, and a page no size uses is freed. When no font can
// be found a single warning is logged and every text lays out as nothing. CPU only; works headless.
class FontLibrary {
public:
    FontLibrary() = delete;

    static constexpr const char* kDefaultFontDir = "/usr/share/fonts/opentype/mplus";
    // Tried in this order in the font folder, then any .otf or .ttf there.
    static constexpr const char* kFontFiles[] = {"Mplus1-Bold.otf", "Mplus1-Medium.otf",
                                                 "Mplus1-Regular.otf"};
    // Pixel sizes are rounded and clamped to this range.
    static constexpr int32_t kMinPixelSize = 1;
    static constexpr int32_t kMaxPixelSize = 256;

    // Lays `utf8` out in `box` (screen pixels, origin bottom-left). With `wrap` lines break at
    // spaces, or between Japanese characters, to fit the box width. Invalid UTF-8 reads as U+FFFD.
    // The result is cached: the same call again returns the same layout without allocating.
    // The reference stays valid until the next Layout, Measure, RasterizeToTexture, Warm or
    // EndFrame call.
    [[nodiscard]] static const TextLayout& Layout(std::string_view utf8, float pixelSize, Rect box,
                                                  TextAnchor alignment, bool wrap);
    // The same with the text's HashText already worked out, so text drawn every frame (a label's)
    // is not hashed again each time it is looked up.
    [[nodiscard]] static const TextLayout& Layout(std::string_view utf8, size_t textHash, float pixelSize,
                                                  Rect box, TextAnchor alignment, bool wrap);
    [[nodiscard]] static size_t HashText(std::string_view utf8);
    // The size the text takes on one line per newline, in pixels, from the glyphs' advances: it
    // rasterizes nothing and claims no atlas space, so trying sizes (a best fit) costs no glyphs.
    [[nodiscard]] static Vector2 Measure(std::string_view utf8, float pixelSize);
    [[nodiscard]] static Vector2 Measure(std::string_view utf8, size_t textHash, float pixelSize);
    // Pixels from one baseline to the next; 0 without a font.
    [[nodiscard]] static float LineHeight(float pixelSize);
    // The text baked into a new texture of its measured size, in `color` with coverage in alpha.
    // Never nullptr: without a font, or for empty text, a 1 x 1 transparent texture.
    [[nodiscard]] static std::shared_ptr<Texture> RasterizeToTexture(std::string_view utf8, float pixelSize,
                                                                     Color color);

    // Lays down the glyphs of `utf8` at that size ahead of its first layout (a scene's labels
    // when it loads), so they reach the renderer in one go.
    static void Warm(std::string_view utf8, float pixelSize);
    // Ends a drawn frame: sizes no layout asked for in the last several hundred frames let their
    // glyphs go, and pages left without a size are freed. The renderer calls it once a frame.
    static void EndFrame();

    // What the glyph atlases hold: for tests and benchmarks.
    struct AtlasStats {
        int32_t pages = 0;  // atlas page textures
        int32_t sizes = 0;  // pixel sizes with glyphs
        size_t bytes = 0;   // texel bytes of the atlas textures
    };
    [[nodiscard]] static AtlasStats Stats();

    // The font file in use, or none when no font was found.
    [[nodiscard]] static std::optional<std::string> FontPath();
    // The folder searched: the one set here, else $CUPIDORA_FONT_DIR, else kDefaultFontDir.
    [[nodiscard]] static std::string FontDir();
    // Overrides the folder (empty goes back to the default) and drops every loaded glyph.
    static void SetFontDir(std::string dir);
};

}  // namespace Platform
