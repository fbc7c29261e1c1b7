/*
 * Packs small textures into shared mipmapped GL pages, so quads wearing different textures can
 * draw from one page. Get looks a texture up in the address-sorted entries, has Place find it a
 * cell if it is new, uploads it when its revision changed and returns its region of the page. Each
 * page also carries a white cell for untextured quads. Entries refer to pages by index, so a
 * closed page keeps its slot with name 0 until OpenPage fills it again. Purge gives back the cells
 * of dead textures and then closes pages left with only their white.
 */
#include "platform/sdl/GlTextureAtlas.h"

#include "platform/render/Texture.h"

#include "platform/sdl/GlApi.h"
#include "platform/sdl/GlMipLevels.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace Platform {

GlTextureAtlas::~GlTextureAtlas() {
    for (const Page& page : m_pages) {
        if (page.name != 0) glDeleteTextures(1, &page.name);
    }
}

// Filter and wrap mode belong to the GL texture and so to a whole page, which is why only
// bilinear, clamped RGBA32 textures can share one. Get returns an empty region for the others.
bool GlTextureAtlas::Packable(const Texture& texture) {
    return texture.hasPixels() && texture.format() == TextureFormat::RGBA32 &&
           texture.filterMode() == FilterMode::Bilinear && texture.wrapMode() == TextureWrapMode::Clamp &&
           texture.width() >= 1 && texture.height() >= 1 && texture.width() <= kMaxPacked &&
           texture.height() <= kMaxPacked;
}

// Rounds up to a multiple of kGutter after adding a border on each side. A side of 1 up to kGutter
// gives 3 * kGutter; kGutter + 1 gives 4 * kGutter.
int32_t GlTextureAtlas::CellSide(int32_t side) {
    // The border on both sides, and the far end padded to the alignment, so every cell starts and
    // ends on a texel of the coarsest level.
    return (side + 2 * kGutter + kGutter - 1) / kGutter * kGutter;
}

TextureRegion GlTextureAtlas::Get(const std::shared_ptr<Texture>& texture) {
    if (texture == nullptr) return {};
    const Texture* key = texture.get();
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), key, [](const Entry& e, const Texture* k) {
        return std::less<const Texture*>()(e.key, k);
    });
    // The key alone proves nothing, since an address can be reused; the weak pointer's lock below
    // tells whether it is still the same object.
    bool held = it != m_entries.end() && it->key == key;
    // A new texture at a dead one's address, or one whose modes no longer let it be packed.
    if (held && (it->texture.lock() != texture || !Packable(*texture))) {
        Release(*it);
        // Erase returns the following entry, which is just where this key belongs, so the insert
        // below keeps the order.
        it = m_entries.erase(it);
        held = false;
    }
    if (!held) {
        if (!Packable(*texture)) return {};
        Entry entry;
        entry.key = key;
        entry.texture = texture;
        entry.width = texture->width();
        entry.height = texture->height();
        // Nothing has been inserted yet, so a texture that finds no room leaves no entry and is
        // tried again at the next Get.
        if (!Place(entry.width, entry.height, entry.page, entry.cell)) return {};
        it = m_entries.insert(it, entry);
    }
    if (it->revision != texture->revision()) {
        Upload(*texture, m_pages[it->page], it->cell);
        it->revision = texture->revision();
    }
    return RegionOf(*it);
}

// Skips the border and divides by the page's own side, as pages differ in size. On a page of 1024
// texels, a width of 64 becomes 0.0625.
TextureRegion GlTextureAtlas::RegionOf(const Entry& entry) const {
    const float scale = 1.0f / static_cast<float>(m_pages[entry.page].size);
    return {m_pages[entry.page].name,
            Rect(static_cast<float>(entry.cell.x + kGutter) * scale,
                 static_cast<float>(entry.cell.y + kGutter) * scale, static_cast<float>(entry.width) * scale,
                 static_cast<float>(entry.height) * scale)};
}

// Prefers the page asked for, so an untextured quad need not change the bound texture. Otherwise
// the first open page serves, and with none open the region is empty.
TextureRegion GlTextureAtlas::White(uint32_t page) const {
    const Page* chosen = nullptr;
    for (const Page& p : m_pages) {
        if (p.name == 0) continue;
        if (chosen == nullptr || p.name == page) chosen = &p;
        if (p.name == page) break;
    }
    if (chosen == nullptr) return {};
    // The middle of one white texel: every corner of the quad takes the same point, so no
    // filtering reaches past it.
    const float scale = 1.0f / static_cast<float>(chosen->size);
    return {chosen->name, Rect((static_cast<float>(chosen->white.x + kGutter) + 0.5f) * scale,
                               (static_cast<float>(chosen->white.y + kGutter) + 0.5f) * scale, 0.0f, 0.0f)};
}

// Tries the open pages in index order before opening another. On success `page` and `cell` are
// set; on false the caller must not use them.
bool GlTextureAtlas::Place(int32_t width, int32_t height, size_t& page, AtlasPacker::Cell& cell) {
    const int32_t w = CellSide(width);
    const int32_t h = CellSide(height);
    for (size_t i = 0; i < m_pages.size(); ++i) {
        if (m_pages[i].name == 0) continue;
        if (const auto found = m_pages[i].packer.Allocate(w, h)) {
            page = i;
            cell = *found;
            return true;
        }
    }
    // The first page open is full size; a later one is the smallest power of two that holds the
    // cell and the page's white texel beside it.
    const bool anyOpen = std::any_of(m_pages.begin(), m_pages.end(), [](const Page& p) { return p.name != 0; });
    int32_t side = kPageSize;
    if (anyOpen) {
        side = kSmallestPage;
        while (side < kPageSize && (side < w || side < h + CellSide(1))) side *= 2;
    }
    // OpenPage takes the white cell first, so this allocation gets what is left. If it fails, the
    // new page stays open for smaller textures.
    if (!OpenPage(side, page)) return false;
    const auto found = m_pages[page].packer.Allocate(w, h);
    if (!found) return false;
    cell = *found;
    return true;
}

// Reuses a closed slot before adding one, so kMaxPages bounds the slots and the indexes held by
// entries stay valid. The new packer starts empty, forgetting the cells of the slot's former page.
bool GlTextureAtlas::OpenPage(int32_t side, size_t& page) {
    page = m_pages.size();
    for (size_t i = 0; i < m_pages.size(); ++i) {
        if (m_pages[i].name == 0) page = i;
    }
    if (page == m_pages.size()) {
        if (m_pages.size() >= kMaxPages) return false;
        m_pages.emplace_back();
    }
    Page& p = m_pages[page];
    p.size = side;
    p.packer = AtlasPacker(side);
    glGenTextures(1, &p.name);
    glBindTexture(GL_TEXTURE_2D, p.name);
    // Every level made at once, empty; regions fill their part of each.
    for (int32_t level = 0; level <= kMaxLevel; ++level) {
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, side >> level, side >> level, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kMaxLevel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Each page's own white, for untextured quads between textured ones.
    p.white = *p.packer.Allocate(CellSide(1), CellSide(1));
    // The whole cell is white, border included, so its smaller levels are white too.
    m_level.assign(static_cast<size_t>(p.white.width) * static_cast<size_t>(p.white.height),
                   Color32{255, 255, 255, 255});
    UploadLevels(p, p.white);
    return true;
}

// Builds the full cell in m_level, border and padding included, by clamping each position to the
// nearest texel of the texture. Columns 0 to kGutter all take source column 0, and those past the
// right edge repeat column w - 1. Filtering near an edge then meets the texture's own colour
// instead of a neighbour's.
void GlTextureAtlas::Upload(const Texture& texture, const Page& page, const AtlasPacker::Cell& cell) {
    const int32_t w = texture.width();
    const int32_t h = texture.height();
    const std::vector<Color32>& pixels = texture.pixels();
    m_level.resize(static_cast<size_t>(cell.width) * static_cast<size_t>(cell.height));
    for (int32_t y = 0; y < cell.height; ++y) {
        const int32_t sy = std::clamp(y - kGutter, 0, h - 1);
        const Color32* from = &pixels[static_cast<size_t>(sy) * static_cast<size_t>(w)];
        Color32* to = &m_level[static_cast<size_t>(y) * static_cast<size_t>(cell.width)];
        for (int32_t x = 0; x < cell.width; ++x) to[x] = from[std::clamp(x - kGutter, 0, w - 1)];
    }
    UploadLevels(page, cell);
}

// Expects level 0 of the cell in m_level and overwrites it with each smaller level, so the caller
// must fill it again before every call.
void GlTextureAtlas::UploadLevels(const Page& page, const AtlasPacker::Cell& cell) {
    glBindTexture(GL_TEXTURE_2D, page.name);
    int32_t w = cell.width;
    int32_t h = cell.height;
    for (int32_t level = 0; level <= kMaxLevel; ++level) {
        // The shifts are exact only while the cell's corner is a multiple of 1 << kMaxLevel;
        // otherwise a smaller level would land off its place.
        glTexSubImage2D(GL_TEXTURE_2D, level, cell.x >> level, cell.y >> level, w, h, GL_RGBA,
                        GL_UNSIGNED_BYTE, m_level.data());
        if (level == kMaxLevel) break;
        // The next level, made as every other texture's is.
        GlMipLevels::Halve(reinterpret_cast<const uint8_t*>(m_level.data()), w, h, 4, m_next);
        const int32_t nw = GlMipLevels::Half(w);
        const int32_t nh = GlMipLevels::Half(h);
        m_level.resize(static_cast<size_t>(nw) * static_cast<size_t>(nh));
        // Copied back so that the next Halve reads one buffer and writes the other.
        std::memcpy(m_level.data(), m_next.data(), m_next.size());
        w = nw;
        h = nh;
    }
}

// Frees only the packer's cell; the caller removes the entry, or the cell could be freed twice.
void GlTextureAtlas::Release(const Entry& entry) { m_pages[entry.page].packer.Free(entry.cell); }

// Entries go first, because releasing their cells is what lowers the used area tested below.
void GlTextureAtlas::Purge() {
    std::erase_if(m_entries, [this](const Entry& e) {
        if (!e.texture.expired()) return false;
        Release(e);
        return true;
    });
    for (Page& page : m_pages) {
        if (page.name == 0) continue;
        const int64_t whiteArea = static_cast<int64_t>(page.white.width) * page.white.height;
        // No more than the white cell's area in use means no texture is left on the page. One live
        // texture is enough to keep it open.
        if (page.packer.usedArea() > whiteArea) continue;
        glDeleteTextures(1, &page.name);
        page.name = 0;
    }
}

// Closed slots stay in m_pages, so its size would count too many.
size_t GlTextureAtlas::pages() const {
    return static_cast<size_t>(
        std::count_if(m_pages.begin(), m_pages.end(), [](const Page& p) { return p.name != 0; }));
}

}  // namespace Platform
