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

constexpr int32_t kGlyphPadding = 1;
// Pixel sizes share single-channel pages of this side; a size keeps all its glyphs on one page,
// so a layout draws from one texture. A size that fills a shared page moves to a page of its own.
constexpr int32_t kPageSize = 1024;
// A size no layout asked for in this many frames gives its glyphs up; the sweep runs this often.
constexpr uint64_t kUnusedFrames = 600;
constexpr uint64_t kSweepInterval = 60;
// Laid down with every new size: a clock or a score showing a new digit then touches no atlas.
constexpr std::string_view kWarmGlyphs = "0123456789";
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
    // Rasterized and placed on the size's page. A glyph only measured so far has its advance and
    // nothing else.
    bool drawn = false;
};

// A shared atlas page: glyphs of any sizes, shelf-packed from the bottom row up.
struct Page {
    std::shared_ptr<Texture> texture;
    int32_t shelfX = 0;
    int32_t shelfY = 0;
    int32_t shelfHeight = 0;
    int32_t sizes = 0;  // the sizes whose glyphs live here
    bool exclusive = false;  // made for one size whose shared page ran out; no other size joins
    // Rows written since the last publication.
    int32_t dirtyBegin = 0;
    int32_t dirtyEnd = 0;
};

// The glyphs of one pixel size, all on one page. A size that has only been measured (a label's
// best fit trying sizes on its way down) has its advances and no page.
struct Atlas {
    int32_t pixelSize = 0;
    Page* page = nullptr;
    std::unordered_map<char32_t, GlyphInfo> glyphs;
    float ascender = 0.0f;
    float lineHeight = 0.0f;
    uint64_t lastUsed = 0;  // the frame of the last layout at this size
    bool reportedFull = false;
};

struct CacheKeyView {
    std::string_view text;
    size_t textHash;  // FontLibrary::HashText(text), worked out once by whoever holds the text
    int32_t pixelSize;
    Rect box;
    TextAnchor alignment;
    bool wrap;
    bool measure;  // a size worked out from advances alone, with no quads
};

struct CacheKey {
    std::string text;
    size_t textHash;
    int32_t pixelSize;
    Rect box;
    TextAnchor alignment;
    bool wrap;
    bool measure;
    [[nodiscard]] CacheKeyView view() const {
        return {text, textHash, pixelSize, box, alignment, wrap, measure};
    }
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
        mix(static_cast<uint32_t>(k.alignment) * 4u + (k.wrap ? 1u : 0u) + (k.measure ? 2u : 0u));
        return h;
    }
    size_t operator()(const CacheKey& k) const { return (*this)(k.view()); }
};

struct CacheEqual {
    using is_transparent = void;
    static bool Same(const CacheKeyView& a, const CacheKeyView& b) {
        return a.text == b.text && a.pixelSize == b.pixelSize && a.box == b.box &&
               a.alignment == b.alignment && a.wrap == b.wrap && a.measure == b.measure;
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
        m_cache.clear();
        m_atlases.clear();
        m_pages.clear();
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
        if (it != m_atlases.end()) {
            it->second->lastUsed = m_frame;
            return it->second.get();
        }
        auto atlas = std::make_unique<Atlas>();
        atlas->pixelSize = pixelSize;
        atlas->lastUsed = m_frame;
        SelectSize(pixelSize);
        atlas->ascender = static_cast<float>(m_face->size->metrics.ascender) / 64.0f;
        atlas->lineHeight = static_cast<float>(m_face->size->metrics.height) / 64.0f;
        Atlas* raw = atlas.get();
        m_atlases.emplace(pixelSize, std::move(atlas));
        return raw;
    }

    // Sends the rows the last glyphs went to, so a renderer takes those rows only.
    void Publish() {
        for (const std::unique_ptr<Page>& page : m_pages) {
            if (page->dirtyEnd <= page->dirtyBegin) continue;
            page->texture->Apply(page->dirtyBegin, page->dirtyEnd);
            page->dirtyBegin = page->dirtyEnd = 0;
        }
    }

    // Counts a frame; every so often the sizes nothing laid out for a while give their glyphs up,
    // and a page no size uses any more is freed.
    void EndFrame() {
        ++m_frame;
        if (m_frame % kSweepInterval != 0) return;
        bool dropped = false;
        for (auto it = m_atlases.begin(); it != m_atlases.end();) {
            if (it->second->lastUsed + kUnusedFrames > m_frame) {
                ++it;
                continue;
            }
            LeavePage(*it->second);
            it = m_atlases.erase(it);
            dropped = true;
        }
        if (!dropped) return;
        // Only the layouts of the dropped sizes go; the others stay cached and allocate nothing.
        std::erase_if(m_cache, [this](const auto& entry) { return !m_atlases.contains(entry.first.pixelSize); });
        FreeEmptyPages();
    }

    FontLibrary::AtlasStats Stats() const {
        FontLibrary::AtlasStats stats;
        for (const auto& entry : m_atlases) {
            if (entry.second->page != nullptr) ++stats.sizes;  // measured only: no glyphs held
        }
        for (const std::unique_ptr<Page>& page : m_pages) {
            ++stats.pages;
            stats.bytes += page->texture->r8().size();
        }
        return stats;
    }

    // A glyph's advance alone: the outline is loaded and hinted, not rasterized, and nothing goes
    // on a page.
    const GlyphInfo* Advance(Atlas& atlas, char32_t cp) {
        if (auto it = atlas.glyphs.find(cp); it != atlas.glyphs.end()) return &it->second;
        SelectSize(atlas.pixelSize);
        GlyphInfo info;
        info.advance = FT_Load_Char(m_face, cp, FT_LOAD_DEFAULT) == 0
                           ? static_cast<float>(m_face->glyph->advance.x) / 64.0f
                           : UnloadableAdvance(atlas);
        return &atlas.glyphs.emplace(cp, info).first->second;
    }

    // A glyph ready to draw: rasterized onto the size's page, which the size takes (with its
    // digits) at its first drawn glyph.
    const GlyphInfo* Glyph(Atlas& atlas, char32_t cp) {
        const auto found = atlas.glyphs.find(cp);
        if (found != atlas.glyphs.end() && found->second.drawn) return &found->second;
        if (atlas.page == nullptr) {
            atlas.page = OpenPage();
            ++atlas.page->sizes;
            for (const char c : kWarmGlyphs) Glyph(atlas, static_cast<char32_t>(c));
            // A digit may have moved the size to a page of its own, which forgets every glyph.
            return Glyph(atlas, cp);
        }
        SelectSize(atlas.pixelSize);
        GlyphInfo info;
        info.drawn = true;
        if (FT_Load_Char(m_face, cp, FT_LOAD_RENDER) != 0) {
            // An unloadable glyph still takes the place of a blank so the text keeps its shape.
            info.advance = UnloadableAdvance(atlas);
            return &Keep(atlas, cp, info);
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
                Blit(*atlas.page, info, bitmap);
            }
        }
        return &Keep(atlas, cp, info);
    }

    // Moves of a size to a fresh page so far: a layout that saw one lays its glyphs out again.
    [[nodiscard]] uint64_t moves() const { return m_moves; }

    const TextLayout* Cached(const CacheKeyView& key) const {
        auto it = m_cache.find(key);
        return it != m_cache.end() ? &it->second : nullptr;
    }

    TextLayout& NewCacheSlot(const CacheKeyView& key) {
        if (m_cache.size() >= kMaxCachedLayouts) m_cache.clear();
        CacheKey owned{std::string(key.text), key.textHash, key.pixelSize, key.box,
                       key.alignment,         key.wrap,     key.measure};
        return m_cache.emplace(std::move(owned), TextLayout{}).first->second;
    }

    // Scratch buffers reused by every layout, so a new layout allocates only what it keeps.
    std::vector<char32_t> codepoints;
    std::vector<const GlyphInfo*> glyphs;
    std::vector<LineSpan> lines;

private:
    static float UnloadableAdvance(const Atlas& atlas) { return static_cast<float>(atlas.pixelSize) * 0.5f; }

    // Stores a drawn glyph over its measured entry, whose address stays the same for whoever
    // holds it.
    static GlyphInfo& Keep(Atlas& atlas, char32_t cp, const GlyphInfo& info) {
        GlyphInfo& slot = atlas.glyphs[cp];
        slot = info;
        return slot;
    }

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

    // The page a new size starts on: the latest shared one while it has room left.
    Page* OpenPage() {
        for (auto it = m_pages.rbegin(); it != m_pages.rend(); ++it) {
            Page& page = **it;
            if (page.exclusive) continue;
            if (page.shelfY + page.shelfHeight < kPageSize * 3 / 4) return &page;
            break;
        }
        return NewPage(false, kPageSize);
    }

    Page* NewPage(bool exclusive, int32_t height) {
        auto page = std::make_unique<Page>();
        page->exclusive = exclusive;
        page->texture = Texture::CreateR8("FontAtlas" + std::to_string(m_pageSerial++), kPageSize, height);
        page->texture->filterMode(FilterMode::Bilinear);
        page->texture->wrapMode(TextureWrapMode::Clamp);
        m_pages.push_back(std::move(page));
        return m_pages.back().get();
    }

    void LeavePage(Atlas& atlas) {
        if (atlas.page != nullptr) --atlas.page->sizes;
        atlas.page = nullptr;
    }

    void FreeEmptyPages() {
        std::erase_if(m_pages, [](const std::unique_ptr<Page>& page) { return page->sizes <= 0; });
    }

    // Shelf packing from the bottom row up. When the size's page is full the size starts over on a
    // page of its own, twice as tall when it had one already, its glyphs laid down again as they
    // are asked for.
    bool Place(Atlas& atlas, GlyphInfo& info) {
        const int32_t w = info.width + kGlyphPadding;
        const int32_t h = info.height + kGlyphPadding;
        if (w > kPageSize || h > kPageSize) return false;  // past kMaxPixelSize
        Page* page = atlas.page;
        if (page->shelfX + w > kPageSize) {
            page->shelfY += page->shelfHeight;
            page->shelfX = 0;
            page->shelfHeight = 0;
        }
        const int32_t pageHeight = page->texture->height();
        if (page->shelfY + h > pageHeight) {
            const int32_t height = page->exclusive ? pageHeight * 2 : kPageSize;
            if (height > Texture::kMaxSize) {
                // Its own page is full and as tall as a texture may be.
                if (!atlas.reportedFull) {
                    Log::Error("The font atlas of size " + std::to_string(atlas.pixelSize) +
                               " is full; further glyphs are not drawn");
                    atlas.reportedFull = true;
                }
                return false;
            }
            LeavePage(atlas);
            atlas.glyphs.clear();
            // Cached layouts of this size point at the old page.
            std::erase_if(m_cache, [&](const auto& entry) { return entry.first.pixelSize == atlas.pixelSize; });
            FreeEmptyPages();
            atlas.page = NewPage(true, height);
            ++atlas.page->sizes;
            ++m_moves;
            page = atlas.page;
        }
        info.x = page->shelfX;
        info.y = page->shelfY;
        page->shelfX += w;
        page->shelfHeight = std::max(page->shelfHeight, h);
        return true;
    }

    static void Blit(Page& page, const GlyphInfo& info, const FT_Bitmap& bitmap) {
        const int pitch = bitmap.pitch;
        for (int32_t row = 0; row < info.height; ++row) {
            // FreeType rows run top-down; the atlas rows bottom-up.
            const unsigned char* src =
                pitch >= 0 ? bitmap.buffer + row * pitch : bitmap.buffer + (info.height - 1 - row) * (-pitch);
            uint8_t* dst = page.texture->R8Row(info.y + info.height - 1 - row);
            if (dst == nullptr) return;
            dst += info.x;
            for (int32_t col = 0; col < info.width; ++col) {
                unsigned char coverage = src[col];
                if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                    coverage = (src[col / 8] & (0x80 >> (col % 8))) != 0 ? 255 : 0;
                }
                dst[col] = coverage;
            }
        }
        const int32_t begin = info.y;
        const int32_t end = info.y + info.height;
        if (page.dirtyEnd > page.dirtyBegin) {
            page.dirtyBegin = std::min(page.dirtyBegin, begin);
            page.dirtyEnd = std::max(page.dirtyEnd, end);
        } else {
            page.dirtyBegin = begin;
            page.dirtyEnd = end;
        }
    }

    FT_Library m_ft = nullptr;
    FT_Face m_face = nullptr;
    int32_t m_faceSize = 0;
    bool m_searched = false;
    std::optional<std::string> m_path;
    std::map<int32_t, std::unique_ptr<Atlas>> m_atlases;
    std::vector<std::unique_ptr<Page>> m_pages;
    uint64_t m_frame = 0;
    uint64_t m_moves = 0;
    uint32_t m_pageSerial = 0;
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

void Decode(Library& lib, std::string_view utf8) {
    lib.codepoints.clear();
    lib.glyphs.clear();
    for (size_t pos = 0; pos < utf8.size();) {
        const char32_t cp = Utf8::Next(utf8, pos);
        if (cp == U'\r') continue;
        lib.codepoints.push_back(cp);
    }
}

// Decodes the text and makes sure every glyph it needs is in the atlas. The atlas may grow here,
// which drops the layout cache, so this runs before a cache entry is made.
void PrepareGlyphs(Library& lib, Atlas& atlas, std::string_view utf8) {
    Decode(lib, utf8);
    // A size that moves to a page of its own on the way loses the glyphs seen so far: again.
    for (int attempt = 0; attempt < 6; ++attempt) {
        const uint64_t moves = lib.moves();
        lib.glyphs.clear();
        lib.Glyph(atlas, U' ');
        for (char32_t cp : lib.codepoints) {
            lib.glyphs.push_back(cp == U'\n' || cp == U'\t' ? nullptr : lib.Glyph(atlas, cp));
        }
        if (lib.moves() == moves) return;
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

    const Texture* texture = atlas.page->texture.get();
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
    out.atlas = atlas.page->texture;
}

// The widest line by the lines' height, from the advances alone.
Vector2 MeasureLines(Library& lib, Atlas& atlas, std::string_view utf8) {
    Decode(lib, utf8);
    const float tabWidth = lib.Advance(atlas, U' ')->advance * static_cast<float>(kTabSpaces);
    for (char32_t cp : lib.codepoints) {
        lib.glyphs.push_back(cp == U'\n' || cp == U'\t' ? nullptr : lib.Advance(atlas, cp));
    }
    BreakLines(lib, 0.0f, tabWidth);
    float widest = 0.0f;
    for (const LineSpan& line : lib.lines) widest = std::max(widest, LineWidth(lib, line, tabWidth));
    return {widest, static_cast<float>(lib.lines.size()) * atlas.lineHeight};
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
    const CacheKeyView key{utf8, textHash, size, box, alignment, wrap, false};
    if (const TextLayout* cached = lib.Cached(key)) return *cached;
    PrepareGlyphs(lib, *atlas, utf8);
    TextLayout& layout = lib.NewCacheSlot(key);
    BuildLayout(lib, *atlas, box, alignment, wrap, layout);
    lib.Publish();
    return layout;
}

Vector2 FontLibrary::Measure(std::string_view utf8, float pixelSize) {
    return Measure(utf8, HashText(utf8), pixelSize);
}

Vector2 FontLibrary::Measure(std::string_view utf8, size_t textHash, float pixelSize) {
    // Rasterizes nothing: a label's best fit measures several sizes to find the one it draws at.
    Library& lib = Lib();
    const int32_t size = PixelSizeOf(pixelSize);
    Atlas* atlas = lib.AtlasFor(size);
    if (atlas == nullptr) return {};
    const CacheKeyView key{utf8, textHash, size, Rect(), TextAnchor::UpperLeft, false, true};
    if (const TextLayout* cached = lib.Cached(key)) return cached->size;
    const Vector2 measured = MeasureLines(lib, *atlas, utf8);
    TextLayout& entry = lib.NewCacheSlot(key);
    entry.size = measured;
    entry.lineCount = static_cast<int32_t>(lib.lines.size());
    return measured;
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
                    atlas.r8()[static_cast<size_t>(sy + y) * static_cast<size_t>(atlas.width()) +
                               static_cast<size_t>(sx + x)];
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

FontLibrary::AtlasStats FontLibrary::Stats() { return Lib().Stats(); }

void FontLibrary::EndFrame() { Lib().EndFrame(); }

void FontLibrary::Warm(std::string_view utf8, float pixelSize) {
    Library& lib = Lib();
    Atlas* atlas = lib.AtlasFor(PixelSizeOf(pixelSize));
    if (atlas == nullptr) return;
    PrepareGlyphs(lib, *atlas, utf8);
    lib.Publish();
}

std::optional<std::string> FontLibrary::FontPath() { return Lib().path(); }

std::string FontLibrary::FontDir() { return Lib().Dir(); }

void FontLibrary::SetFontDir(std::string dir) {
    Library& lib = Lib();
    lib.Unload();
    lib.dirOverride = std::move(dir);
}

}  // namespace Platform
