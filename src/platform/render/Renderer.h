#pragma once

#include "platform/core/Component.h"
#include "platform/math/Bounds.h"
#include "platform/render/MaterialPropertyBlock.h"

#include <cstdint>
#include <memory>

namespace Platform {

class Material;
class Texture;

// What a backend draws a renderer as.
enum class RendererKind : int32_t { Mesh = 0, Sprite = 1 };

// Base of the components that draw something: a shared material, an optional per-renderer
// material instance, a per-renderer property block that overrides material values for this
// renderer alone, and a sorting order. Renderers register with the engine when they wake, so a
// render pass lists them with Engine::Registered(ComponentKind::Renderer) instead of walking the
// tree. Drawing is the backend's; this is the data it reads.
class Renderer : public Component {
public:
    [[nodiscard]] virtual RendererKind kind() const = 0;

    // The material shared with other renderers; changing it changes all of them.
    [[nodiscard]] const std::shared_ptr<Material>& sharedMaterial() const { return m_material; }
    // Replaces the material; a material instance made earlier is let go.
    void sharedMaterial(std::shared_ptr<Material> value);
    // This renderer's own material. The first call replaces the shared material by a copy
    // (named "<name> (Instance)") that only this renderer uses and returns it; later calls return
    // the same copy. Without a shared material the copy starts from the renderer's default
    // shader. Never nullptr.
    [[nodiscard]] std::shared_ptr<Material> material();
    [[nodiscard]] bool hasMaterialInstance() const { return m_ownsMaterial; }

    // Copies the renderer's overrides into `out` (cleared when there are none).
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out.CopyFrom(m_block); }
    // Copies `block`; an empty block removes the overrides.
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    // Room in the renderer's own block for as many overrides, for a block handed over later in a
    // frame that should not allocate.
    void ReservePropertyBlock(size_t textures, size_t colors, size_t floats) {
        m_block.Reserve(textures, colors, floats);
    }
    [[nodiscard]] bool HasPropertyBlock() const { return !m_block.isEmpty(); }
    [[nodiscard]] const MaterialPropertyBlock& propertyBlock() const { return m_block; }

    // Among renderers of one queue, lower orders draw first.
    [[nodiscard]] int32_t sortingOrder() const { return m_sortingOrder; }
    void sortingOrder(int32_t value) { m_sortingOrder = value; }

    // World space. The base has nothing to measure: zero size at the object's position.
    [[nodiscard]] virtual Bounds bounds() const;
    // The "_MainTex" to draw with: the property block's when it sets one, else the renderer's own
    // (the material's, or the sprite's for a sprite renderer). nullptr when none.
    [[nodiscard]] virtual std::shared_ptr<Texture> mainTexture() const;

    // Registers with the engine; subclasses need no wake-up step of their own.
    void Awake() final;

protected:
    Renderer() = default;
    // The built-in shader a material instance starts from when there is no shared material.
    [[nodiscard]] virtual const char* defaultShaderName() const = 0;
    // The world box around a local one, through the object's transform.
    [[nodiscard]] Bounds ToWorld(const Bounds& local) const;

private:
    std::shared_ptr<Material> m_material;
    MaterialPropertyBlock m_block;
    int32_t m_sortingOrder = 0;
    bool m_ownsMaterial = false;
};

}  // namespace Platform
