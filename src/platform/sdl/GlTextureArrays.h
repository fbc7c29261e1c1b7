#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {

class Texture;

// GL copies of the textures meshes draw with, as layers of GL_TEXTURE_2D_ARRAY textures: one array
// for each kind of texture (size, format, filter and wrap mode, which GL keeps per texture object,
// not per layer), so meshes wearing different textures of one kind share a draw and each picks its
// layer. An array grows by doubling up to the GL's layer limit (or 256) and then a second array of
// the kind is opened. A layer follows its texture's revision (the whole layer again, or the changed
// rows); textures are held weakly, and Purge frees the layers of textures that are gone so new ones
// take them. A mipmapped layer's smaller levels are made on the CPU and sent with it, so a new or
// changed texture never redoes the other layers. Needs a current GL context for its whole life.
class GlTextureArrays {
public:
    // Where a texture is: the array (an index, see name()) and its layer; layer -1 for "no texture"
    // (nullptr or no pixels), which draws white.
    struct Slot {
        int32_t array = -1;
        int32_t layer = -1;
    };

    GlTextureArrays() = default;
    GlTextureArrays(const GlTextureArrays&) = delete;
    GlTextureArrays& operator=(const GlTextureArrays&) = delete;
    ~GlTextureArrays();

    // Reads the layer limit and makes the one-layer white array that a draw of untextured meshes
    // binds.
    void Initialize();
    // The texture's layer, made or brought up to date first.
    [[nodiscard]] Slot Get(const std::shared_ptr<Texture>& texture);
    // Frees the layers of textures that no longer exist.
    void Purge();
    // Frees the layers of live textures that are not in `inUse` (sorted by address): textures that
    // outlive every mesh that wore them (a shared set's garments, painted once for the process)
    // would otherwise keep a layer each for good, and an array would keep doubling as more of them
    // are worn once. Such a texture gets a layer again, and is sent again, when it is next drawn.
    void ReleaseAllBut(const std::vector<const Texture*>& inUse);

    // The GL name of an array; the white array's for -1.
    [[nodiscard]] uint32_t name(int32_t array) const;
    // Arrays made so far, the white one left out.
    [[nodiscard]] size_t arrays() const { return m_arrays.size(); }
    // Layers an array has room for.
    [[nodiscard]] int32_t capacity(int32_t array) const;
    // Layers uploaded (whole or in part) since the start; a frame compares it to see whether it uploaded.
    [[nodiscard]] uint64_t uploads() const { return m_uploads; }
    // Textures held now.
    [[nodiscard]] size_t size() const { return m_entries.size(); }

private:
    // What GL keeps per texture object, so textures that differ in it never share an array.
    struct Kind {
        int32_t width = 0;
        int32_t height = 0;
        int32_t format = 0;
        int32_t filter = 0;
        int32_t wrap = 0;
        bool operator==(const Kind&) const = default;
    };
    struct Layer {
        bool used = false;
    };
    struct Array {
        Kind kind;
        uint32_t name = 0;
        std::vector<Layer> layers;  // as many as the array has room for
        int32_t used = 0;
    };
    struct Entry {
        const Texture* key = nullptr;
        std::weak_ptr<Texture> texture;
        Slot slot;
        uint64_t revision = 0;
    };

    static Kind KindOf(const Texture& texture);
    // A free layer of an array of that kind: a free one, else room made by growing an array or
    // opening a new one.
    Slot Place(const Kind& kind);
    // Makes the GL store of `array` with room for `layers`, and sends again the layers it held.
    void Allocate(Array& array, int32_t layers);
    void UploadLayer(const Texture& texture, Array& array, int32_t layer, uint64_t seenRevision);
    void Release(const Entry& entry);

    std::vector<Array> m_arrays;
    std::vector<Entry> m_entries;  // sorted by address
    uint32_t m_white = 0;
    int32_t m_maxLayers = 256;
    uint64_t m_uploads = 0;
    std::vector<uint8_t> m_mipA;  // reused: the levels below a layer, made one from the other
    std::vector<uint8_t> m_mipB;
};

}  // namespace Platform
