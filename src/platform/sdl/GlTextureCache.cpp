/*
 * Uploads engine textures to GL on demand and hands out the names to bind, keyed by the texture's
 * address and kept current by comparing revisions. Get and GetBorrowed keep separate lists, one
 * sorted and tied to the texture's lifetime, the other unsorted and stamped with a frame number;
 * both send their texels through Upload, which calls UploadLevels for the mipmaps. GetForQuads
 * tries the atlas first and falls back to Get. Initialize has to run before the white name is
 * valid, and BeginFrame and Purge are what drop entries.
 */
#include "platform/sdl/GlTextureCache.h"

#include "platform/render/Texture.h"

#include "platform/sdl/GlApi.h"
#include "platform/sdl/GlMipLevels.h"

#include <algorithm>
#include <functional>

namespace Platform {

// An Entry does not delete its GL name when it goes, so code that removes one has to call
// glDeleteTextures, as BeginFrame and Purge do.
GlTextureCache::~GlTextureCache() {
    for (const Entry& e : m_entries) glDeleteTextures(1, &e.name);
    for (const Entry& e : m_borrowed) glDeleteTextures(1, &e.name);
    if (m_white != 0) glDeleteTextures(1, &m_white);
}

void GlTextureCache::Initialize() {
    if (m_white != 0) return;
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &m_white);
    glBindTexture(GL_TEXTURE_2D, m_white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

namespace {

// Entries stay sorted by address, so a draw finds its texture by binary search.
template <class Entries, class Key>
auto FindSlot(Entries& entries, const Key* key) {
    return std::lower_bound(entries.begin(), entries.end(), key,
                            [](const auto& e, const Key* k) { return std::less<const Key*>()(e.key, k); });
}

}  // namespace

// An upload leaves the texture bound to the active unit, while a hit leaves the binding alone, so
// the caller has to bind the returned name itself.
uint32_t GlTextureCache::Get(const std::shared_ptr<Texture>& texture) {
    if (texture == nullptr || !texture->hasPixels()) return m_white;
    const Texture* key = texture.get();
    auto it = FindSlot(m_entries, key);
    if (it != m_entries.end() && it->key == key && it->texture.lock() != texture) {
        // The old texture died and a new one took its address: start over with a fresh upload.
        it->revision = 0;
        it->texture = texture;
    }
    if (it == m_entries.end() || it->key != key) {
        Entry e;
        e.key = key;
        e.texture = texture;
        glGenTextures(1, &e.name);
        // The search gave the insertion point, so inserting there keeps the address order FindSlot
        // needs; the insert invalidates iterators, hence the reassignment.
        it = m_entries.insert(it, e);
    }
    if (it->revision != texture->revision()) {
        Upload(*texture, *it);
        it->revision = texture->revision();
    }
    return it->name;
}

TextureRegion GlTextureCache::GetForQuads(const std::shared_ptr<Texture>& texture) {
    if (texture == nullptr || !texture->hasPixels()) return WhiteForQuads(0);
    const TextureRegion region = m_atlas.Get(texture);
    if (region.texture != 0) return region;
    return {Get(texture), Rect(0.0f, 0.0f, 1.0f, 1.0f)};
}

TextureRegion GlTextureCache::WhiteForQuads(uint32_t near) const {
    const TextureRegion region = m_atlas.White(near);
    if (region.texture != 0) return region;
    // The zero-sized rectangle sends every quad coordinate to the texel's centre: x = 1 maps to
    // 0.5 + 1 * 0 = 0.5.
    return {m_white, Rect(0.5f, 0.5f, 0.0f, 0.0f)};
}

void GlTextureCache::Upload(const Texture& texture, Entry& entry) {
    glBindTexture(GL_TEXTURE_2D, entry.name);
    // Rows are tightly packed from the bottom, which is GL's own row order.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool r8 = texture.format() == TextureFormat::R8;
    const int32_t channels = r8 ? 1 : 4;
    const auto* texels = r8 ? texture.r8().data() : reinterpret_cast<const uint8_t*>(texture.pixels().data());
    const GLenum format = r8 ? GL_RED : GL_RGBA;
    const GLint internalFormat = r8 ? GL_R8 : GL_RGBA8;
    const bool point = texture.filterMode() == FilterMode::Point;
    const int32_t width = texture.width();
    // A one-channel row 5 texels wide is 5 bytes here, matching the unpack alignment of 1; at GL's
    // default of 4 each row would be read as 8.
    const auto rowBytes = static_cast<size_t>(width) * static_cast<size_t>(channels);
    const Texture::Changes changes = texture.ChangesSince(entry.revision);
    if (!changes.whole) {
        // Only some rows changed (a font atlas's new glyphs): those go up, and the rows over them
        // in each smaller level, the rest stays.
        if (changes.end <= changes.begin) return;
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, changes.begin, width, changes.end - changes.begin, format,
                        GL_UNSIGNED_BYTE, texels + static_cast<size_t>(changes.begin) * rowBytes);
        if (point) return;
        // Only one-channel textures keep their levels, so an RGBA one has all its smaller levels
        // made again even for a few changed rows.
        if (entry.levels.empty()) {
            UploadLevels(texture, entry, texels, channels);
            return;
        }
        const uint8_t* above = texels;
        int32_t w = width;
        int32_t h = texture.height();
        int32_t first = changes.begin;
        int32_t end = changes.end;
        for (size_t i = 0; i < entry.levels.size(); ++i) {
            // Row y of one level falls in row y / 2 of the next, so begin 5, end 8 (rows 5 to 7)
            // becomes begin 2, end 4, then begin 1, end 2.
            first /= 2;
            end = (end - 1) / 2 + 1;
            std::vector<uint8_t>& level = entry.levels[i];
            GlMipLevels::HalveRows(above, w, h, channels, first, end, level.data());
            w = GlMipLevels::Half(w);
            h = GlMipLevels::Half(h);
            end = std::min(end, h);
            const auto levelRowBytes = static_cast<size_t>(w) * static_cast<size_t>(channels);
            glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(i + 1), 0, first, w, end - first, format,
                            GL_UNSIGNED_BYTE, level.data() + static_cast<size_t>(first) * levelRowBytes);
            above = level.data();
        }
        return;
    }
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, texture.height(), 0, format, GL_UNSIGNED_BYTE, texels);
    if (!point) UploadLevels(texture, entry, texels, channels);
    // Trilinear sampling needs every level down to 1 x 1, so this filter is set only where
    // UploadLevels has run.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    const GLint wrap = texture.wrapMode() == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

void GlTextureCache::UploadLevels(const Texture& texture, Entry& entry, const uint8_t* texels, int32_t channels) {
    const bool r8 = texture.format() == TextureFormat::R8;
    const GLenum format = r8 ? GL_RED : GL_RGBA;
    const GLint internalFormat = r8 ? GL_R8 : GL_RGBA8;
    // A single-channel texture is a font atlas, which later changes a few rows at a time: its
    // levels are kept, so such a change redoes only the rows over it.
    const bool keep = r8;
    entry.levels.clear();
    const uint8_t* above = texels;
    int32_t w = texture.width();
    int32_t h = texture.height();
    for (GLint index = 1; w > 1 || h > 1; ++index) {
        // Two buffers by turns keep source and target apart: level 2 is read from m_mipA and
        // written to m_mipB, level 3 the other way round.
        std::vector<uint8_t>* level = &(index % 2 == 1 ? m_mipA : m_mipB);
        // Growing the outer vector moves the inner ones, which keep their heap buffers, so the
        // pointer in above stays valid.
        if (keep) level = &entry.levels.emplace_back();
        GlMipLevels::Halve(above, w, h, channels, *level);
        w = GlMipLevels::Half(w);
        h = GlMipLevels::Half(h);
        glTexImage2D(GL_TEXTURE_2D, index, internalFormat, w, h, 0, format, GL_UNSIGNED_BYTE, level->data());
        above = level->data();
    }
}

uint32_t GlTextureCache::GetBorrowed(const Texture& texture) {
    if (!texture.hasPixels()) return m_white;
    const Texture* key = &texture;
    if (auto held = FindSlot(m_entries, key);
        held != m_entries.end() && held->key == key && held->texture.lock().get() == key) {
        // Already held as an asset: the same copy serves, brought up to date.
        if (held->revision == texture.revision()) return held->name;
    }
    // This list is in order of insertion, so FindSlot's binary search would not work on it.
    auto it =
        std::find_if(m_borrowed.begin(), m_borrowed.end(), [key](const Entry& e) { return e.key == key; });
    if (it == m_borrowed.end()) {
        Entry e;
        e.key = key;
        glGenTextures(1, &e.name);
        m_borrowed.push_back(e);
        it = m_borrowed.end() - 1;
    }
    it->lastFrame = m_frame;
    if (it->revision != texture.revision()) {
        Upload(texture, *it);
        it->revision = texture.revision();
    }
    return it->name;
}

// An entry stamped in frame 7 survives the start of frame 8 (7 + 1 >= 8) and, if unused in 8, is
// deleted at the start of 9.
void GlTextureCache::BeginFrame() {
    ++m_frame;
    std::erase_if(m_borrowed, [this](const Entry& e) {
        if (e.lastFrame + 1 >= m_frame) return false;
        glDeleteTextures(1, &e.name);
        return true;
    });
}

void GlTextureCache::Purge() {
    m_atlas.Purge();
    // Borrowed entries are left out, as their weak pointer is never set and would read as expired.
    // The erase keeps the order of the rest, so m_entries stays sorted.
    std::erase_if(m_entries, [](const Entry& e) {
        if (!e.texture.expired()) return false;
        glDeleteTextures(1, &e.name);
        return true;
    });
}

}  // namespace Platform
