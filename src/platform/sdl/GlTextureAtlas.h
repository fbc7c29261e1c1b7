#pragma once

#include "platform/math/Color32.h"
#include "platform/math/Rect.h"
#include "platform/sdl/AtlasPacker.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {

class Texture;

// Where a quad's texture coordinates (0 to 1 over its texture) land in the GL texture to bind.
struct TextureRegion {
    uint32_t texture = 0;  // 0: no region
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};

    [[nodiscard]] Rect Map(const Rect& r) const {
        return {uv.x + r.x * uv.width, uv.y + r.y * uv.height, r.width * uv.width, r.height * uv.height};
    }
};

// Small sprite and UI textures packed into shared pages, so that quads cut from different ones can go
// out in one draw. A packed texture is copied in with a border of its own edge texels as wide as the
// coarsest mipmap level's texel, and at a place aligned to it, so neither bilinear filtering nor
// any of the page's mipmap levels mixes in a neighbour: within 0 to 1 it samples as its own
// clamped, mipmapped texture would. The mipmaps are made here, a region at a time, so an edit sends
// only its own region. Only what draws so can be packed: RGBA, bilinear, clamped, at most
// kMaxPacked on a side. Needs a current GL context for its whole life.
class GlTextureAtlas {
public:
    static constexpr int32_t kPageSize = 1024;
    static constexpr int32_t kMaxLevel = 4;
    static constexpr int32_t kGutter = 1 << kMaxLevel;
    static constexpr int32_t kMaxPacked = 512;
    static constexpr size_t kMaxPages = 4;
    // The smallest page opened after the first: a texture that finds no room on the full-size
    // pages gets a page only as large as it needs, since each page holds its whole mipmap chain.
    static constexpr int32_t kSmallestPage = 256;

    GlTextureAtlas() = default;
    GlTextureAtlas(const GlTextureAtlas&) = delete;
    GlTextureAtlas& operator=(const GlTextureAtlas&) = delete;
    ~GlTextureAtlas();

    [[nodiscard]] static bool Packable(const Texture& texture);
    // The texture's region, sent again when its revision moved on; no region (texture 0) when it
    // cannot be packed (any more) or no page has room, and then it is not held.
    [[nodiscard]] TextureRegion Get(const std::shared_ptr<Texture>& texture);
    // A single white texel of the page named `page`, or of the first page when that is none of them;
    // no region when there is no page.
    [[nodiscard]] TextureRegion White(uint32_t page) const;
    // Lets go of the regions of textures that no longer exist, and of pages left empty.
    void Purge();
    // Textures held.
    [[nodiscard]] size_t size() const { return m_entries.size(); }
    [[nodiscard]] size_t pages() const;

private:
    struct Page {
        uint32_t name = 0;  // 0: a free slot
        int32_t size = kPageSize;
        AtlasPacker packer{kPageSize};
        AtlasPacker::Cell white;
    };
    struct Entry {
        const Texture* key = nullptr;
        std::weak_ptr<Texture> texture;
        uint64_t revision = 0;
        int32_t width = 0;
        int32_t height = 0;
        size_t page = 0;
        AtlasPacker::Cell cell;
    };

    [[nodiscard]] static int32_t CellSide(int32_t side);
    // A place for a texture of that size on some page, opening a page if need be.
    bool Place(int32_t width, int32_t height, size_t& page, AtlasPacker::Cell& cell);
    // A page of `side` texels square, in a free slot or a new one.
    bool OpenPage(int32_t side, size_t& page);
    void Release(const Entry& entry);
    // The cell's texels, the texture's own edge repeated into the border, with its mipmap levels.
    void Upload(const Texture& texture, const Page& page, const AtlasPacker::Cell& cell);
    void UploadLevels(const Page& page, const AtlasPacker::Cell& cell);
    [[nodiscard]] TextureRegion RegionOf(const Entry& entry) const;

    std::vector<Entry> m_entries;  // by address
    std::vector<Page> m_pages;
    std::vector<Color32> m_level;  // reused: one mipmap level of a cell
    std::vector<uint8_t> m_next;   // the level below it, as bytes
};

}  // namespace Platform
