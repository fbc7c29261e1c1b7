#include "platform/sdl/GlTextureArrays.h"

#include "platform/render/Texture.h"

#include "platform/sdl/GlApi.h"
#include "platform/sdl/GlMipLevels.h"

#include <algorithm>
#include <functional>

namespace Platform {
namespace {

// Layers a new array has room for: the play's pieces wear about a dozen textures of a kind.
constexpr int32_t kFirstLayers = 16;
// The layer limit every OpenGL ES 3.0 and WebGL 2 GL offers at least.
constexpr int32_t kMostLayers = 256;

bool Mipmapped(int32_t filter) { return filter != static_cast<int32_t>(FilterMode::Point); }

}  // namespace

GlTextureArrays::~GlTextureArrays() {
    for (const Array& a : m_arrays) {
        if (a.name != 0) glDeleteTextures(1, &a.name);
    }
    if (m_white != 0) glDeleteTextures(1, &m_white);
}

void GlTextureArrays::Initialize() {
    if (m_white != 0) return;
    GLint most = 0;
    glGetIntegerv(GL_MAX_ARRAY_TEXTURE_LAYERS, &most);
    m_maxLayers = std::clamp(static_cast<int32_t>(most), 1, kMostLayers);
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &m_white);
    glBindTexture(GL_TEXTURE_2D_ARRAY, m_white);
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, 1, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlTextureArrays::Kind GlTextureArrays::KindOf(const Texture& texture) {
    return {texture.width(), texture.height(), static_cast<int32_t>(texture.format()),
            static_cast<int32_t>(texture.filterMode()), static_cast<int32_t>(texture.wrapMode())};
}

GlTextureArrays::Slot GlTextureArrays::Get(const std::shared_ptr<Texture>& texture) {
    if (texture == nullptr || !texture->hasPixels()) return {};
    const Texture* key = texture.get();
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), key, [](const Entry& e, const Texture* k) {
        return std::less<const Texture*>()(e.key, k);
    });
    const Kind kind = KindOf(*texture);
    if (it != m_entries.end() && it->key == key) {
        // Told by the shared owner, which needs no reference count: a texture made at a dead one's
        // address has another.
        const bool reborn = it->texture.owner_before(texture) || texture.owner_before(it->texture);
        // A new texture at a dead one's address, or a texture whose filter or wrap mode moved it
        // to another kind: its old layer goes and it is placed anew.
        if (reborn || !(m_arrays[static_cast<size_t>(it->slot.array)].kind == kind)) {
            Release(*it);
            it->slot = {};
            it->texture = texture;
            it->slot = Place(kind);
            it->revision = 0;
        }
    } else {
        Entry e;
        e.key = key;
        e.texture = texture;
        // Placing may grow an array, which sends its held layers again; the new entry is not among
        // them yet and is sent below.
        e.slot = Place(kind);
        it = m_entries.insert(it, e);
    }
    if (it->revision != texture->revision()) {
        UploadLayer(*texture, m_arrays[static_cast<size_t>(it->slot.array)], it->slot.layer, it->revision);
        it->revision = texture->revision();
    }
    return it->slot;
}

GlTextureArrays::Slot GlTextureArrays::Place(const Kind& kind) {
    for (size_t a = 0; a < m_arrays.size(); ++a) {
        Array& array = m_arrays[a];
        if (!(array.kind == kind)) continue;
        const auto capacity = static_cast<int32_t>(array.layers.size());
        if (array.used == capacity) {
            if (capacity >= m_maxLayers) continue;
            Allocate(array, std::min(m_maxLayers, std::max(kFirstLayers, capacity * 2)));
        }
        for (size_t l = 0; l < array.layers.size(); ++l) {
            if (array.layers[l].used) continue;
            array.layers[l].used = true;
            ++array.used;
            return {static_cast<int32_t>(a), static_cast<int32_t>(l)};
        }
    }
    Array array;
    array.kind = kind;
    m_arrays.push_back(array);
    Allocate(m_arrays.back(), std::min(m_maxLayers, kFirstLayers));
    m_arrays.back().layers[0].used = true;
    m_arrays.back().used = 1;
    return {static_cast<int32_t>(m_arrays.size() - 1), 0};
}

void GlTextureArrays::Allocate(Array& array, int32_t layers) {
    if (array.name == 0) glGenTextures(1, &array.name);
    glBindTexture(GL_TEXTURE_2D_ARRAY, array.name);
    const bool r8 = array.kind.format == static_cast<int32_t>(TextureFormat::R8);
    // A new size of level 0 drops what the store held: every held layer is sent again below.
    const bool mipmapped = Mipmapped(array.kind.filter);
    // Every level of the chain at once, empty; each layer fills its part of each (see UploadLayer).
    int32_t w = array.kind.width;
    int32_t h = array.kind.height;
    GLint level = 0;
    for (;; ++level) {
        glTexImage3D(GL_TEXTURE_2D_ARRAY, level, r8 ? GL_R8 : GL_RGBA8, w, h, layers, 0, r8 ? GL_RED : GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
        if (!mipmapped || (w == 1 && h == 1)) break;
        w = GlMipLevels::Half(w);
        h = GlMipLevels::Half(h);
    }
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, level);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER,
                    mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, mipmapped ? GL_LINEAR : GL_NEAREST);
    const GLint wrap =
        array.kind.wrap == static_cast<int32_t>(TextureWrapMode::Clamp) ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, wrap);
    array.layers.resize(static_cast<size_t>(layers));
    const auto index = static_cast<int32_t>(&array - m_arrays.data());
    for (Entry& e : m_entries) {
        if (e.slot.array != index) continue;
        // A texture that is gone keeps its layer until Purge; nothing draws it meanwhile.
        if (const std::shared_ptr<Texture> texture = e.texture.lock()) {
            UploadLayer(*texture, array, e.slot.layer, 0);
            e.revision = texture->revision();
        } else {
            e.revision = 0;
        }
    }
}

void GlTextureArrays::UploadLayer(const Texture& texture, Array& array, int32_t layer,
                                  uint64_t seenRevision) {
    glBindTexture(GL_TEXTURE_2D_ARRAY, array.name);
    // Rows are tightly packed from the bottom, which is GL's own row order.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool r8 = texture.format() == TextureFormat::R8;
    const auto* texels = r8 ? texture.r8().data() : reinterpret_cast<const uint8_t*>(texture.pixels().data());
    const Texture::Changes changes = texture.ChangesSince(seenRevision);
    int32_t begin = 0;
    int32_t end = texture.height();
    if (!changes.whole) {
        begin = changes.begin;
        end = changes.end;
    }
    if (end <= begin) return;
    const int32_t channels = r8 ? 1 : 4;
    const GLenum format = r8 ? GL_RED : GL_RGBA;
    const size_t rowBytes = static_cast<size_t>(texture.width()) * static_cast<size_t>(channels);
    glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, begin, layer, texture.width(), end - begin, 1, format,
                    GL_UNSIGNED_BYTE, texels + static_cast<size_t>(begin) * rowBytes);
    ++m_uploads;
    if (!Mipmapped(array.kind.filter)) return;
    // The layer's own smaller levels, made here from the whole layer: glGenerateMipmap would redo
    // every layer of the array, and a software GL makes each level by rendering it.
    const uint8_t* above = texels;
    int32_t w = texture.width();
    int32_t h = texture.height();
    for (GLint level = 1; w > 1 || h > 1; ++level) {
        std::vector<uint8_t>& next = level % 2 == 1 ? m_mipA : m_mipB;
        GlMipLevels::Halve(above, w, h, channels, next);
        w = GlMipLevels::Half(w);
        h = GlMipLevels::Half(h);
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, level, 0, 0, layer, w, h, 1, format, GL_UNSIGNED_BYTE, next.data());
        above = next.data();
    }
}

void GlTextureArrays::Release(const Entry& entry) {
    if (entry.slot.array < 0) return;
    Array& array = m_arrays[static_cast<size_t>(entry.slot.array)];
    Layer& layer = array.layers[static_cast<size_t>(entry.slot.layer)];
    if (!layer.used) return;
    layer.used = false;
    --array.used;
}

void GlTextureArrays::Purge() {
    std::erase_if(m_entries, [this](const Entry& e) {
        if (!e.texture.expired()) return false;
        Release(e);
        return true;
    });
    // An array no texture uses any more gives its store back; its kind's next texture makes it again.
    for (Array& array : m_arrays) {
        if (array.used != 0 || array.name == 0) continue;
        glDeleteTextures(1, &array.name);
        array.name = 0;
        array.layers.clear();
    }
}

void GlTextureArrays::ReleaseAllBut(const std::vector<const Texture*>& inUse) {
    std::erase_if(m_entries, [this, &inUse](const Entry& e) {
        if (std::binary_search(inUse.begin(), inUse.end(), e.key, std::less<const Texture*>())) return false;
        Release(e);
        return true;
    });
}

uint32_t GlTextureArrays::name(int32_t array) const {
    if (array < 0 || static_cast<size_t>(array) >= m_arrays.size()) return m_white;
    return m_arrays[static_cast<size_t>(array)].name;
}

int32_t GlTextureArrays::capacity(int32_t array) const {
    if (array < 0 || static_cast<size_t>(array) >= m_arrays.size()) return 1;
    return static_cast<int32_t>(m_arrays[static_cast<size_t>(array)].layers.size());
}

}  // namespace Platform
