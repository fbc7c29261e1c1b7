/*
 * Holds what renderers share: the material, the property block override, registration with the
 * engine and the conversion of local bounds to world space. Setting a shared material or a block
 * notifies the engine.
 */
#include "platform/render/Renderer.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace Platform {

void Renderer::sharedMaterial(std::shared_ptr<Material> value) {
    m_material = std::move(value);
    // Makes the next material() call copy again, so edits through it never reach the shared
    // material given here.
    m_ownsMaterial = false;
    Engine::NoteAppearanceChange();
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
    m_block.CopyFrom(block);
    Engine::NoteAppearanceChange();
}

std::shared_ptr<Material> Renderer::material() {
    // Later calls return the same instance; only the first one after a sharedMaterial set makes a
    // copy.
    if (m_ownsMaterial && m_material != nullptr) return m_material;
    std::shared_ptr<Material> instance;
    if (m_material != nullptr) {
        instance = std::make_shared<Material>(*m_material);
        instance->name(m_material->name() + " (Instance)");
    } else {
        instance = std::make_shared<Material>(Shader::Find(defaultShaderName()), "Default (Instance)");
    }
    m_material = std::move(instance);
    m_ownsMaterial = true;
    return m_material;
}

Bounds Renderer::bounds() const { return {transform().position(), Vector3::zero()}; }

std::shared_ptr<Texture> Renderer::mainTexture() const {
    // The block's texture wins over the material's.
    if (std::shared_ptr<Texture> overridden = m_block.GetTexture(Shader::kMainTex)) return overridden;
    return m_material != nullptr ? m_material->mainTexture() : nullptr;
}

void Renderer::Awake() {
    if (Engine* engine = Engine::Current()) engine->Register(ComponentKind::Renderer, this);
}

Bounds Renderer::ToWorld(const Bounds& local) const {
    const Matrix4x4 m = transform().localToWorldMatrix();
    const Vector3 lo = local.min();
    const Vector3 hi = local.max();
    Bounds world{m.MultiplyPoint3x4(lo), Vector3::zero()};
    // All eight corners are needed because rotation can make any of them the extreme. Bits 1, 2
    // and 4 pick the high x, y and z: corner 5 is high x, low y, high z. Corner 0 already seeded
    // the box.
    for (int corner = 1; corner < 8; ++corner) {
        const Vector3 p{(corner & 1) != 0 ? hi.x : lo.x, (corner & 2) != 0 ? hi.y : lo.y,
                        (corner & 4) != 0 ? hi.z : lo.z};
        world.Encapsulate(m.MultiplyPoint3x4(p));
    }
    return world;
}

}  // namespace Platform
