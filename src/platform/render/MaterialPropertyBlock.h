#pragma once

#include "platform/math/Color.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {

class Texture;

// Shader property values by property id (see Shader::PropertyToID): textures, colours, floats.
// A plain value: copies are independent, and a renderer keeps its own copy of the block it is
// given. Copying into a block of the same shape reuses its storage, so a per-frame hand-over
// does not allocate.
class MaterialPropertyBlock {
public:
    // A null texture removes the entry, so the renderer falls back to its own texture.
    void SetTexture(int32_t id, std::shared_ptr<Texture> texture);
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    void SetColor(int32_t id, Color color);
    void SetColor(std::string_view name, Color color);
    void SetFloat(int32_t id, float value);
    void SetFloat(std::string_view name, float value);

    // Absent entries read as nullptr, transparent black and 0.
    [[nodiscard]] std::shared_ptr<Texture> GetTexture(int32_t id) const;
    [[nodiscard]] std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    [[nodiscard]] Color GetColor(int32_t id) const;
    [[nodiscard]] Color GetColor(std::string_view name) const;
    [[nodiscard]] float GetFloat(int32_t id) const;
    [[nodiscard]] float GetFloat(std::string_view name) const;

    [[nodiscard]] bool HasTexture(int32_t id) const;
    [[nodiscard]] bool HasColor(int32_t id) const;
    [[nodiscard]] bool HasFloat(int32_t id) const;

    void Clear();
    // Room for this many entries of each kind, so that setting them later allocates nothing.
    void Reserve(size_t textures, size_t colors, size_t floats) {
        m_textures.reserve(textures);
        m_colors.reserve(colors);
        m_floats.reserve(floats);
    }
    [[nodiscard]] bool isEmpty() const { return m_textures.empty() && m_colors.empty() && m_floats.empty(); }
    void CopyFrom(const MaterialPropertyBlock& other) { *this = other; }

    // In the order first set; for backends that bind every override.
    [[nodiscard]] const std::vector<std::pair<int32_t, std::shared_ptr<Texture>>>& textures() const {
        return m_textures;
    }
    [[nodiscard]] const std::vector<std::pair<int32_t, Color>>& colors() const { return m_colors; }
    [[nodiscard]] const std::vector<std::pair<int32_t, float>>& floats() const { return m_floats; }

private:
    // A handful of entries at most: a linear scan beats a map and copies cheaply.
    std::vector<std::pair<int32_t, std::shared_ptr<Texture>>> m_textures;
    std::vector<std::pair<int32_t, Color>> m_colors;
    std::vector<std::pair<int32_t, float>> m_floats;
};

}  // namespace Platform
