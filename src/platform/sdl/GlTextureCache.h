#pragma once

#include "platform/sdl/GlTextureAtlas.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {

class Texture;

// GL copies of engine textures, made on first use and brought up to date whenever the texture's
// revision moves on: made again, or only the changed rows sent when the texture tells which.
// Entries hold the texture weakly: an asset that is let go frees its GL copy at the next Purge, and
// a new texture at a recycled address is never mistaken for the old one. Quads (sprites and UI
// images) take small textures from shared atlas pages instead (GlTextureAtlas), so that quads of
// different textures share a draw. Needs a current GL context for its whole life.
class GlTextureCache {
public:
    GlTextureCache() = default;
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;
    ~GlTextureCache();

    // Makes the 1 x 1 white texture that stands in for "no texture".
    void Initialize();
    // The GL name to bind for a texture; the white one for nullptr or a texture without pixels.
    [[nodiscard]] uint32_t Get(const std::shared_ptr<Texture>& texture);
    // For a texture known only by address for this frame (the GUI's draw lists): it is uploaded
    // like the others but forgotten once a frame goes by without it, since nothing tells when it
    // dies.
    [[nodiscard]] uint32_t GetBorrowed(const Texture& texture);
    [[nodiscard]] uint32_t white() const { return m_white; }
    // Where a quad draws a texture from: its region of an atlas page when it can be packed, else
    // the whole of its own copy; white for nullptr or a texture without pixels.
    [[nodiscard]] TextureRegion GetForQuads(const std::shared_ptr<Texture>& texture);
    // A white texel for an untextured quad, from the atlas page `near` when it is one (so the quad
    // keeps to the draw that page is in), else from any page or the white texture.
    [[nodiscard]] TextureRegion WhiteForQuads(uint32_t near) const;
    // Starts a frame: borrowed textures the last frame did not use are let go.
    void BeginFrame();
    // Frees the copies of textures that no longer exist, and their atlas regions.
    void Purge();
    // Textures held, in their own copies or in the atlas.
    [[nodiscard]] size_t size() const { return m_entries.size() + m_atlas.size(); }
    [[nodiscard]] const GlTextureAtlas& atlas() const { return m_atlas; }

private:
    struct Entry {
        const Texture* key = nullptr;
        std::weak_ptr<Texture> texture;
        uint32_t name = 0;
        uint64_t revision = 0;
        uint64_t lastFrame = 0;  // borrowed entries only
        std::vector<std::vector<uint8_t>> levels;  // levels 1 and on, kept for textures changed in rows
    };
    // The whole texture, or only the rows that changed since the entry's revision (0: never
    // uploaded), with its smaller levels unless it is sampled by point.
    void Upload(const Texture& texture, Entry& entry);
    // Every smaller level, made from level 0 (see GlMipLevels).
    void UploadLevels(const Texture& texture, Entry& entry, const uint8_t* texels, int32_t channels);

    std::vector<Entry> m_entries;
    std::vector<Entry> m_borrowed;
    GlTextureAtlas m_atlas;
    uint64_t m_frame = 0;
    uint32_t m_white = 0;
    // The mipmap levels on their way up, two by turns, kept so later uploads reuse their room.
    std::vector<uint8_t> m_mipA;
    std::vector<uint8_t> m_mipB;
};

}  // namespace Platform
