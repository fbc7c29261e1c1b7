#include "platform/ui/FontLibrary.h"

#include "platform/core/Log.h"
#include "platform/core/Utf8.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <unordered_map>

namespace Platform {
namespace {

// Atlas pixels left untouched by glyphs: white, so bilinear filtering at a glyph's edge never
// pulls its colour toward black.
constexpr Color32 kAtlasClear{255, 255, 255, 0};
constexpr int32_t kGlyphPadding = 1;
// Past this many cached layouts the cache starts over; labels that change every frame (a
// counter) would otherwise grow it without bound.
constexpr size_t kMaxCachedLayouts = 1024;
constexpr int32_t kTabSpaces = 4;

struct GlyphInfo {
    int32_t x = 0;  // atlas pixels, bottom-left of the bitmap
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t left = 0;  // pen to bitmap's left edge
    int32_t top = 0;   // baseline to bitmap's top edge, up
    float advance = 0.0f;
};

struct Atlas {
    int32_t pixelSize = 0;
    std::shared_ptr<Texture> texture;
    std::unordered_map<char32_t, GlyphInfo> glyphs;
    int32_t shelfX = 0;
    int32_t shelfY = 0;
    int32_t shelfHeight = 0;
    float ascender = 0.0f;
    float lineHeight = 0.0f;
    bool dirty = false;
    bool reportedFull = false;
};

struct CacheKeyView {
    std::string_view text;
    size_t textHash;  // FontLibrary::HashText(text), worked out once by whoever holds the text
    int32_t pixelSize;
    Rect box;
    TextAnchor alignment;
    bool wrap;
};

struct CacheKey {
    std::string text;
    size_t textHash;
    int32_t pixelSize;
    Rect box;
    TextAnchor alignment;
    bool wrap;
    [[nodiscard]] CacheKeyView view() const { return {text, textHash, pixelSize, box, alignment, wrap}; }
};

struct CacheHash {
    using is_transparent = void;
    size_t operator()(const CacheKeyView& k) const {
        size_t h = k.textHash;
        const auto mix = [&](uint32_t v) { h ^= v + 0x9e3779b9u + (h << 6) + (h >> 2); };
        mix(static_cast<uint32_t>(k.pixelSize));
        mix(std::bit_cast<uint32_t>(k.box.x));
        mix(std::bit_cast<uint32_t>(k.box.y));
        mix(std::bit_cast<uint32_t>(k.box.width));
        mix(std::bit_cast<uint32_t>(k.box.height));
        mix(static_cast<uint32_t>(k.alignment) * 2u + (k.wrap ? 1u : 0u));
        return h;
    }
    size_t operator()(const CacheKey& k) const { return (*this)(k.view()); }
};

struct CacheEqual {
    using is_transparent = void;
    static bool Same(const CacheKeyView& a, const CacheKeyView& b) {
        return a.text == b.text && a.pixelSize == b.pixelSize && a.box == b.box &&
               a.alignment == b.alignment && a.wrap == b.wrap;
    }
    bool operator()(const CacheKey& a, const CacheKey& b) const { return Same(a.view(), b.view()); }
    bool operator()(const CacheKeyView& a, const CacheKey& b) const { return Same(a, b.view()); }
    bool operator()(const CacheKey& a, const CacheKeyView& b) const { return Same(a.view(), b); }
};

struct LineSpan {
    size_t begin = 0;
    size_t end = 0;
};

// Japanese text has no spaces; a line may break before any of these characters.
bool BreaksBefore(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF);
}

class Library {
public:
    Library() = default;
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    ~Library() { Unload(); }

    std::string dirOverride;

    void Unload() {
        m_atlases.clear();
        m_cache.clear();
        if (m_face != nullptr) FT_Done_Face(m_face);
        if (m_ft != nullptr) FT_Done_FreeType(m_ft);
        m_face = nullptr;
        m_ft = nullptr;
        m_path.reset();
        m_searched = false;
        m_faceSize = 0;
    }

    std::string Dir() const {
        if (!dirOverride.empty()) return dirOverride;
        if (const char* env = std::getenv("CUPIDORA_FONT_DIR"); env != nullptr && *env != '\0') return env;
        return FontLibrary::kDefaultFontDir;
    }

    bool EnsureFace() {
        if (m_searched) return m_face != nullptr;
        m_searched = true;
        const std::string dir = Dir();
        const std::optional<std::string> path = FindFontFile(dir);
        if (!path) {
            Log::Warning("No font found in '" + dir + "'; text is not drawn");
            return false;
        }
        if (FT_Init_FreeType(&m_ft) != 0) {
            m_ft = nullptr;
            Log::Warning("FreeType could not start; text is not drawn");
            return false;
        }
        if (FT_New_Face(m_ft, path->c_str(), 0, &m_face) != 0) {
            m_face = nullptr;
            Log::Warning("The font '" + *path + "' could not be opened; text is not drawn");
            return false;
        }
        m_path = path;
        return true;
    }

    const std::optional<std::string>& path() {
        EnsureFace();
        return m_path;
    }

    Atlas* AtlasFor(int32_t pixelSize) {
        if (!EnsureFace()) return nullptr;
        auto it = m_atlases.find(pixelSize);
        if (it != m_atlases.end()) return it->second.get();
        auto atlas = std::make_unique<Atlas>();
        atlas->pixelSize = pixelSize;
        SelectSize(pixelSize);
        atlas->ascender = static_cast<float>(m_face->size->metrics.ascender) / 64.0f;
        atlas->lineHeight = static_cast<float>(m_face->size->metrics.height) / 64.0f;
        // Wide enough for a few dozen glyphs a row; grows in height as glyphs arrive. It starts
        // with room for two rows only: a fresh atlas is zeroed memory the system must hand over
        // page by page, and most sizes draw a few words.
        const int32_t width =
            std::clamp(static_cast<int32_t>(std::bit_ceil(static_cast<uint32_t>(pixelSize * 16))), 256, 2048);
        const int32_t height = std::clamp(
            static_cast<int32_t>(std::bit_ceil(static_cast<uint32_t>(2 * (pixelSize + kGlyphPadding)))), 64,
            512);
        atlas->texture = NewAtlasTexture(pixelSize, width, std::min(width, height), nullptr);
        Atlas* raw = atlas.get();
        m_atlases.emplace(pixelSize, std::move(atlas));
        return raw;
    }

    const GlyphInfo* Glyph(Atlas& atlas, char32_t cp) {
        if (auto it = atlas.glyphs.find(cp); it != atlas.glyphs.end()) return &it->second;
        SelectSize(atlas.pixelSize);
        GlyphInfo info;
        if (FT_Load_Char(m_face, cp, FT_LOAD_RENDER) != 0) {
            // An unloadable glyph still takes the place of a blank so the text keeps its shape.
            info.advance = static_cast<float>(atlas.pixelSize) * 0.5f;
            return &atlas.glyphs.emplace(cp, info).first->second;
        }
        const FT_GlyphSlot slot = m_face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        info.width = static_cast<int32_t>(bitmap.width);
        info.height = static_cast<int32_t>(bitmap.rows);
        info.left = slot->bitmap_left;
        info.top = slot->bitmap_top;
        info.advance = static_cast<float>(slot->advance.x) / 64.0f;
        if (info.width > 0 && info.height > 0) {
            if (!Place(atlas, info)) {
                info.width = 0;
                info.height = 0;
            } else {
                Blit(atlas, info, bitmap);
            }
        }
        return &atlas.glyphs.emplace(cp, info).first->second;
    }

    const TextLayout* Cached(const CacheKeyView& key) const {
        auto it = m_cache.find(key);
        return it != m_cache.end() ? &it->second : nullptr;
    }

    TextLayout& NewCacheSlot(const CacheKeyView& key) {
        if (m_cache.size() >= kMaxCachedLayouts) m_cache.clear();
        CacheKey owned{std::string(key.text), key.textHash, key.pixelSize, key.box, key.alignment, key.wrap};
        return m_cache.emplace(std::move(owned), TextLayout{}).first->second;
    }

    // Scratch buffers reused by every layout, so a new layout allocates only what it keeps.
    std::vector<char32_t> codepoints;
    std::vector<const GlyphInfo*> glyphs;
    std::vector<LineSpan> lines;

private:
    static std::optional<std::string> FindFontFile(const std::string& dir) {
        namespace fs = std::filesystem;
        std::error_code ec;
        for (const char* name : FontLibrary::kFontFiles) {
            const fs::path candidate = fs::path(dir) / name;
            if (fs::is_regular_file(candidate, ec)) return candidate.string();
        }
        std::vector<std::string> others;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string ext = it->path().extension().string();
            if ((ext == ".otf" || ext == ".ttf") && it->is_regular_file(ec))
                others.push_back(it->path().string());
        }
        if (others.empty()) return std::nullopt;
        std::sort(others.begin(), others.end());
        return others.front();
    }

    void SelectSize(int32_t pixelSize) {
        if (m_faceSize == pixelSize) return;
        FT_Set_Pixel_Sizes(m_face, 0, static_cast<FT_UInt>(pixelSize));
        m_faceSize = pixelSize;
    }

    static std::shared_ptr<Texture> NewAtlasTexture(int32_t pixelSize, int32_t width, int32_t height,
                                                    const Texture* copyFrom) {
        auto texture = Texture::CreateWithoutPixels("FontAtlas" + std::to_string(pixelSize), width, height);
        std::vector<Color32> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), kAtlasClear);
        if (copyFrom != nullptr) {
            // Rows run from the bottom, so the old rows keep their place under the new ones.
            std::copy(copyFrom->pixels().begin(), copyFrom->pixels().end(), pixels.begin());
        }
        texture->SetPixels(std::move(pixels));
        texture->filterMode(FilterMode::Bilinear);
        texture->wrapMode(TextureWrapMode::Clamp);
        return texture;
    }

    // Shelf packing from the bottom row up; the atlas doubles in height when a shelf runs out.
    bool Place(Atlas& atlas, GlyphInfo& info) {
        const int32_t w = info.width + kGlyphPadding;
        const int32_t h = info.height + kGlyphPadding;
        const int32_t atlasWidth = atlas.texture->width();
        if (w > atlasWidth) return false;
        if (atlas.shelfX + w > atlasWidth) {
            atlas.shelfY += atlas.shelfHeight;
            atlas.shelfX = 0;
            atlas.shelfHeight = 0;
        }
        while (atlas.shelfY + h > atlas.texture->height()) {
            const int32_t grown = atlas.texture->height() * 2;
            if (grown > Texture::kMaxSize) {
                if (!atlas.reportedFull) {
                    Log::Error("The font atlas of size " + std::to_string(atlas.pixelSize) +
                               " is full; further glyphs are not drawn");
                    atlas.reportedFull = true;
                }
                return false;
            }
            atlas.texture = NewAtlasTexture(atlas.pixelSize, atlasWidth, grown, atlas.texture.get());
            // Cached layouts hold the old texture and its uv scale.
            m_cache.clear();
        }
        info.x = atlas.shelfX;
        info.y = atlas.shelfY;
        atlas.shelfX += w;
        atlas.shelfHeight = std::max(atlas.shelfHeight, h);
        return true;
    }

    static void Blit(Atlas& atlas, const GlyphInfo& info, const FT_Bitmap& bitmap) {
        const int pitch = bitmap.pitch;
        for (int32_t row = 0; row < info.height; ++row) {
            // FreeType rows run top-down; the atlas rows bottom-up.
            const unsigned char* src =
                pitch >= 0 ? bitmap.buffer + row * pitch : bitmap.buffer + (info.height - 1 - row) * (-pitch);
            const int32_t y = info.y + info.height - 1 - row;
            for (int32_t col = 0; col < info.width; ++col) {
                unsigned char coverage = src[col];
                if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                    coverage = (src[col / 8] & (0x80 >> (col % 8))) != 0 ? 255 : 0;
                }
                atlas.texture->SetPixel(info.x + col, y, Color32{255, 255, 255, coverage});
            }
        }
        atlas.dirty = true;
    }

    FT_Library m_ft = nullptr;
    FT_Face m_face = nullptr;
    int32_t m_faceSize = 0;
    bool m_searched = false;
    std::optional<std::string> m_path;
    std::map<int32_t, std::unique_ptr<Atlas>> m_atlases;
    std::unordered_map<CacheKey, TextLayout, CacheHash, CacheEqual> m_cache;
};

Library& Lib() {
    static Library library;
    return library;
}

int32_t PixelSizeOf(float pixelSize) {
    if (!(pixelSize > 0.0f)) return FontLibrary::kMinPixelSize;
    return std::clamp(static_cast<int32_t>(std::lround(std::min(pixelSize, 10000.0f))),
                      FontLibrary::kMinPixelSize, FontLibrary::kMaxPixelSize);
}

bool IsSpace(char32_t cp) { return cp == U' ' || cp == 0x3000; }

float AdvanceOf(size_t i, float x, float tabWidth, const Library& lib) {
    const char32_t cp = lib.codepoints[i];
    if (cp == U'\t') return tabWidth > 0.0f ? tabWidth - std::fmod(x, tabWidth) : 0.0f;
    const GlyphInfo* g = lib.glyphs[i];
    return g != nullptr ? g->advance : 0.0f;
}

// Greedy line breaking over the decoded text; `maxWidth` <= 0 breaks at newlines only.
void BreakLines(Library& lib, float maxWidth, float tabWidth) {
    lib.lines.clear();
    const size_t n = lib.codepoints.size();
    if (n == 0) return;
    size_t lineStart = 0;
    size_t breakEnd = 0;
    size_t breakNext = 0;
    bool canBreak = false;
    float x = 0.0f;
    size_t i = 0;
    while (i < n) {
        const char32_t cp = lib.codepoints[i];
        if (cp == U'\n') {
            lib.lines.push_back({lineStart, i});
            lineStart = i + 1;
            x = 0.0f;
            canBreak = false;
            ++i;
            continue;
        }
        const float advance = AdvanceOf(i, x, tabWidth, lib);
        if (maxWidth > 0.0f && x + advance > maxWidth && i > lineStart && !IsSpace(cp)) {
            const bool atOpportunity = canBreak && breakEnd > lineStart;
            const size_t end = atOpportunity ? breakEnd : i;
            const size_t next = atOpportunity ? breakNext : i;
            lib.lines.push_back({lineStart, end});
            lineStart = next;
            i = next;
            x = 0.0f;
            canBreak = false;
            continue;
        }
        if (IsSpace(cp)) {
            canBreak = true;
            breakEnd = i;
            breakNext = i + 1;
        } else if (BreaksBefore(cp) && i > lineStart) {
            canBreak = true;
            breakEnd = i;
            breakNext = i;
        }
        x += advance;
        ++i;
    }
    lib.lines.push_back({lineStart, n});
}

float LineWidth(const Library& lib, const LineSpan& line, float tabWidth) {
    float x = 0.0f;
    float visible = 0.0f;
    for (size_t i = line.begin; i < line.end; ++i) {
        x += AdvanceOf(i, x, tabWidth, lib);
        if (!IsSpace(lib.codepoints[i])) visible = x;  // trailing blanks do not count
    }
    return visible;
}

// Decodes the text and makes sure every glyph it needs is in the atlas. The atlas may grow here,
// which drops the layout cache, so this runs before a cache entry is made.
void PrepareGlyphs(Library& lib, Atlas& atlas, std::string_view utf8) {
    lib.codepoints.clear();
    lib.glyphs.clear();
    for (size_t pos = 0; pos < utf8.size();) {
        const char32_t cp = Utf8::Next(utf8, pos);
        if (cp == U'\r') continue;
        lib.codepoints.push_back(cp);
    }
    lib.Glyph(atlas, U' ');
    for (char32_t cp : lib.codepoints) {
        lib.glyphs.push_back(cp == U'\n' || cp == U'\t' ? nullptr : lib.Glyph(atlas, cp));
    }
}

void BuildLayout(Library& lib, Atlas& atlas, Rect box, TextAnchor alignment, bool wrap, TextLayout& out) {
    out.quads.clear();
    const float tabWidth = lib.Glyph(atlas, U' ')->advance * static_cast<float>(kTabSpaces);
    BreakLines(lib, wrap ? box.width : 0.0f, tabWidth);

    const int32_t anchor = static_cast<int32_t>(alignment);
    const int32_t column = anchor % 3;  // 0 left, 1 centre, 2 right
    const int32_t row = anchor / 3;     // 0 upper, 1 middle, 2 lower
    const float total = static_cast<float>(lib.lines.size()) * atlas.lineHeight;
    float top = box.yMax();
    if (row == 1) top = box.y + (box.height + total) * 0.5f;
    if (row == 2) top = box.y + total;

    const Texture* texture = atlas.texture.get();
    const float uScale = 1.0f / static_cast<float>(texture->width());
    const float vScale = 1.0f / static_cast<float>(texture->height());
    float widest = 0.0f;
    for (size_t l = 0; l < lib.lines.size(); ++l) {
        const LineSpan& line = lib.lines[l];
        const float width = LineWidth(lib, line, tabWidth);
        widest = std::max(widest, width);
        float left = box.x;
        if (column == 1) left = box.x + (box.width - width) * 0.5f;
        if (column == 2) left = box.xMax() - width;
        // Whole pixels keep the glyphs as crisp as they were rasterized.
        const float baseline = std::floor(top - atlas.ascender - static_cast<float>(l) * atlas.lineHeight);
        left = std::floor(left);
        float x = 0.0f;
        for (size_t i = line.begin; i < line.end; ++i) {
            const GlyphInfo* g = lib.glyphs[i];
            if (g != nullptr && g->width > 0) {
                GlyphQuad quad;
                quad.screenPixels = Rect(left + x + static_cast<float>(g->left),
                                         baseline + static_cast<float>(g->top - g->height),
                                         static_cast<float>(g->width), static_cast<float>(g->height));
                quad.uv = Rect(static_cast<float>(g->x) * uScale, static_cast<float>(g->y) * vScale,
                               static_cast<float>(g->width) * uScale, static_cast<float>(g->height) * vScale);
                quad.texture = texture;
                out.quads.push_back(quad);
            }
            x += AdvanceOf(i, x, tabWidth, lib);
        }
    }
    out.size = Vector2(widest, total);
    out.lineCount = static_cast<int32_t>(lib.lines.size());
    out.atlas = atlas.texture;
}

const TextLayout& EmptyLayout() {
    static const TextLayout empty;
    return empty;
}

}  // namespace

size_t FontLibrary::HashText(std::string_view utf8) { return std::hash<std::string_view>{}(utf8); }

const TextLayout& FontLibrary::Layout(std::string_view utf8, float pixelSize, Rect box, TextAnchor alignment,
                                      bool wrap) {
    return Layout(utf8, HashText(utf8), pixelSize, box, alignment, wrap);
}

const TextLayout& FontLibrary::Layout(std::string_view utf8, size_t textHash, float pixelSize, Rect box,
                                      TextAnchor alignment, bool wrap) {
    Library& lib = Lib();
    const int32_t size = PixelSizeOf(pixelSize);
    Atlas* atlas = lib.AtlasFor(size);
    if (atlas == nullptr) return EmptyLayout();
    const CacheKeyView key{utf8, textHash, size, box, alignment, wrap};
    if (const TextLayout* cached = lib.Cached(key)) return *cached;
    PrepareGlyphs(lib, *atlas, utf8);
    TextLayout& layout = lib.NewCacheSlot(key);
    BuildLayout(lib, *atlas, box, alignment, wrap, layout);
    if (atlas->dirty) atlas->texture->Apply();
    atlas->dirty = false;
    return layout;
}

Vector2 FontLibrary::Measure(std::string_view utf8, float pixelSize) {
    return Measure(utf8, HashText(utf8), pixelSize);
}

Vector2 FontLibrary::Measure(std::string_view utf8, size_t textHash, float pixelSize) {
    return Layout(utf8, textHash, pixelSize, Rect(), TextAnchor::UpperLeft, false).size;
}

float FontLibrary::LineHeight(float pixelSize) {
    Atlas* atlas = Lib().AtlasFor(PixelSizeOf(pixelSize));
    return atlas != nullptr ? atlas->lineHeight : 0.0f;
}

std::shared_ptr<Texture> FontLibrary::RasterizeToTexture(std::string_view utf8, float pixelSize,
                                                         Color color) {
    const Vector2 size = Measure(utf8, pixelSize);
    const auto width = static_cast<int32_t>(std::ceil(size.x));
    const auto height = static_cast<int32_t>(std::ceil(size.y));
    if (width <= 0 || height <= 0 || width > Texture::kMaxSize || height > Texture::kMaxSize) {
        return Texture::Create("Text", 1, 1);
    }
    const TextLayout& layout =
        Layout(utf8, pixelSize, Rect(0.0f, 0.0f, size.x, size.y), TextAnchor::UpperLeft, false);
    const Color32 tint = Color32::FromColor(color);
    std::vector<Color32> pixels(static_cast<size_t>(width) * static_cast<size_t>(height),
                                Color32{tint.r, tint.g, tint.b, 0});
    const Texture& atlas = *layout.atlas;
    for (const GlyphQuad& quad : layout.quads) {
        const auto sx = static_cast<int32_t>(std::lround(quad.uv.x * static_cast<float>(atlas.width())));
        const auto sy = static_cast<int32_t>(std::lround(quad.uv.y * static_cast<float>(atlas.height())));
        const auto dx = static_cast<int32_t>(quad.screenPixels.x);
        const auto dy = static_cast<int32_t>(quad.screenPixels.y);
        const auto w = static_cast<int32_t>(quad.screenPixels.width);
        const auto h = static_cast<int32_t>(quad.screenPixels.height);
        for (int32_t y = 0; y < h; ++y) {
            const int32_t ty = dy + y;
            if (ty < 0 || ty >= height) continue;  // a descender or accent may overhang the box
            for (int32_t x = 0; x < w; ++x) {
                const int32_t tx = dx + x;
                if (tx < 0 || tx >= width) continue;
                const uint8_t coverage =
                    atlas
                        .pixels()[static_cast<size_t>(sy + y) * static_cast<size_t>(atlas.width()) +
                                  static_cast<size_t>(sx + x)]
                        .a;
                const auto alpha = static_cast<uint8_t>((coverage * tint.a + 127) / 255);
                Color32& dst =
                    pixels[static_cast<size_t>(ty) * static_cast<size_t>(width) + static_cast<size_t>(tx)];
                dst.a = std::max(dst.a, alpha);
            }
        }
    }
    auto texture = Texture::CreateWithoutPixels("Text", width, height);
    texture->SetPixels(std::move(pixels));
    return texture;
}

std::optional<std::string> FontLibrary::FontPath() { return Lib().path(); }

std::string FontLibrary::FontDir() { return Lib().Dir(); }

void FontLibrary::SetFontDir(std::string dir) {
    Library& lib = Lib();
    lib.Unload();
    lib.dirOverride = std::move(dir);
}

}  // namespace Platform
