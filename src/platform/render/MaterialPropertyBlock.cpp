/*
 * Stores shader properties in three small lists of id and value pairs, one each for textures,
 * colours and floats. Setters go through Put and lookups through FindEntry; the overloads taking a
 * name first turn it into an id with Shader::PropertyToID and then call the id form.
 */
#include "platform/render/MaterialPropertyBlock.h"

#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

#include <algorithm>

namespace Platform {
namespace {

// Returns a pointer into the list, or nullptr when the id is absent, so a stored zero or clear
// colour differs from no entry. The pointer is good only until the list changes.
template <class V>
const V* FindEntry(const std::vector<std::pair<int32_t, V>>& list, int32_t id) {
    for (const auto& entry : list) {
        if (entry.first == id) return &entry.second;
    }
    return nullptr;
}

// Overwrites in place, so an id occurs once and keeps its position: putting 9 under id 3 turns (3,
// 1), (5, 2) into (3, 9), (5, 2).
template <class V>
void Put(std::vector<std::pair<int32_t, V>>& list, int32_t id, V value) {
    for (auto& entry : list) {
        if (entry.first == id) {
            entry.second = std::move(value);
            return;
        }
    }
    list.emplace_back(id, std::move(value));
}

}  // namespace

void MaterialPropertyBlock::SetTexture(int32_t id, std::shared_ptr<Texture> texture) {
    if (texture == nullptr) {
        std::erase_if(m_textures, [id](const auto& entry) { return entry.first == id; });
        return;
    }
    // Must come before the move on the next line, which leaves this pointer empty.
    texture->Paint();
    Put(m_textures, id, std::move(texture));
}

void MaterialPropertyBlock::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    SetTexture(Shader::PropertyToID(name), std::move(texture));
}

void MaterialPropertyBlock::SetColor(int32_t id, Color color) { Put(m_colors, id, color); }

void MaterialPropertyBlock::SetColor(std::string_view name, Color color) {
    SetColor(Shader::PropertyToID(name), color);
}

void MaterialPropertyBlock::SetFloat(int32_t id, float value) { Put(m_floats, id, value); }

void MaterialPropertyBlock::SetFloat(std::string_view name, float value) {
    SetFloat(Shader::PropertyToID(name), value);
}

std::shared_ptr<Texture> MaterialPropertyBlock::GetTexture(int32_t id) const {
    const auto* found = FindEntry(m_textures, id);
    // Hands out a shared reference, so the texture outlives a later removal from the block while
    // the caller holds it.
    return found != nullptr ? *found : nullptr;
}

std::shared_ptr<Texture> MaterialPropertyBlock::GetTexture(std::string_view name) const {
    return GetTexture(Shader::PropertyToID(name));
}

Color MaterialPropertyBlock::GetColor(int32_t id) const {
    const Color* found = FindEntry(m_colors, id);
    return found != nullptr ? *found : Color::clear();
}

Color MaterialPropertyBlock::GetColor(std::string_view name) const {
    return GetColor(Shader::PropertyToID(name));
}

float MaterialPropertyBlock::GetFloat(int32_t id) const {
    const float* found = FindEntry(m_floats, id);
    return found != nullptr ? *found : 0.0f;
}

float MaterialPropertyBlock::GetFloat(std::string_view name) const {
    return GetFloat(Shader::PropertyToID(name));
}

bool MaterialPropertyBlock::HasTexture(int32_t id) const { return FindEntry(m_textures, id) != nullptr; }

bool MaterialPropertyBlock::HasColor(int32_t id) const { return FindEntry(m_colors, id) != nullptr; }

bool MaterialPropertyBlock::HasFloat(int32_t id) const { return FindEntry(m_floats, id) != nullptr; }

// Releases the texture references but leaves the vectors their capacity, so refilling the block
// needs no new storage for the lists.
void MaterialPropertyBlock::Clear() {
    m_textures.clear();
    m_colors.clear();
    m_floats.clear();
}

}  // namespace Platform
