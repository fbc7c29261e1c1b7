/*
 * Implements a material as a shader pointer, a name, a property block and an optional render
 * queue. Property access is forwarded to the block, while assignment and texture changes also
 * notify the engine. SetPass links a material to the GL batches begun after it.
 */
#include "platform/render/Material.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/GL.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace Platform {

Material::Material(const Shader* shader, std::string name) : m_shader(shader), m_name(std::move(name)) {}

// Member by member (keep it in step with the members) so that the change is noted too.
Material& Material::operator=(const Material& other) {
    m_shader = other.m_shader;
    m_name = other.m_name;
    m_properties.CopyFrom(other.m_properties);
    m_renderQueue = other.m_renderQueue;
    Engine::NoteAppearanceChange();
    return *this;
}

Color Material::color() const {
    // Asks first whether the colour is set, because the block reads an absent colour as
    // transparent black, not white.
    return m_properties.HasColor(Shader::kColor) ? m_properties.GetColor(Shader::kColor) : Color::white();
}

void Material::color(Color value) { m_properties.SetColor(Shader::kColor, value); }

std::shared_ptr<Texture> Material::mainTexture() const { return m_properties.GetTexture(Shader::kMainTex); }

// Textures change what the renderers show, so each change is noted with the running engine.
void Material::mainTexture(std::shared_ptr<Texture> value) { SetTexture(Shader::kMainTex, std::move(value)); }

void Material::SetTexture(int32_t id, std::shared_ptr<Texture> texture) {
    m_properties.SetTexture(id, std::move(texture));
    Engine::NoteAppearanceChange();
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    m_properties.SetTexture(name, std::move(texture));
    Engine::NoteAppearanceChange();
}

void Material::SetColor(std::string_view name, Color color) { m_properties.SetColor(name, color); }

void Material::SetFloat(std::string_view name, float value) { m_properties.SetFloat(name, value); }

int32_t Material::renderQueue() const {
    // Zero counts as set; only the stored -1 falls through to the shader. With 2500 stored the
    // result is 2500 whatever the shader says.
    if (m_renderQueue >= 0) return m_renderQueue;
    return m_shader != nullptr ? m_shader->renderQueue() : Shader::kGeometryQueue;
}

bool Material::SetPass(int32_t pass) const {
    if (pass != 0) {
        Log::Error("Material '" + m_name + "' has no pass " + std::to_string(pass));
        return false;
    }
    // GL keeps this raw pointer and copies it into batches, so the material must stay alive until
    // the frame's batches are cleared.
    GL::SetMaterial(this);
    return true;
}

}  // namespace Platform
