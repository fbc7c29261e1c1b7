#pragma once

#include "platform/math/Color.h"
#include "platform/render/MaterialPropertyBlock.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Platform {

class Shader;
class Texture;

// A shader and the property values it is drawn with. Renderers share a material through
// std::shared_ptr (their `sharedMaterial`); a material instance is a plain copy a renderer makes
// for itself, so changing it touches no other renderer.
class Material {
public:
    // A null shader is allowed (a backend then draws with its fallback); the name is for logs.
    explicit Material(const Shader* shader, std::string name = {});
    Material(const Material&) = default;
    Material& operator=(const Material& other);

    [[nodiscard]] const Shader* shader() const { return m_shader; }
    void shader(const Shader* value) { m_shader = value; }
    [[nodiscard]] const std::string& name() const { return m_name; }
    void name(std::string value) { m_name = std::move(value); }

    // The "_Color" property; white until set.
    [[nodiscard]] Color color() const;
    void color(Color value);
    // The "_MainTex" property; nullptr until set.
    [[nodiscard]] std::shared_ptr<Texture> mainTexture() const;
    void mainTexture(std::shared_ptr<Texture> value);

    void SetTexture(int32_t id, std::shared_ptr<Texture> texture);
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    void SetColor(int32_t id, Color color) { m_properties.SetColor(id, color); }
    void SetColor(std::string_view name, Color color);
    void SetFloat(int32_t id, float value) { m_properties.SetFloat(id, value); }
    void SetFloat(std::string_view name, float value);
    [[nodiscard]] std::shared_ptr<Texture> GetTexture(int32_t id) const {
        return m_properties.GetTexture(id);
    }
    [[nodiscard]] Color GetColor(int32_t id) const { return m_properties.GetColor(id); }
    [[nodiscard]] float GetFloat(int32_t id) const { return m_properties.GetFloat(id); }
    [[nodiscard]] bool HasTexture(int32_t id) const { return m_properties.HasTexture(id); }
    [[nodiscard]] bool HasColor(int32_t id) const { return m_properties.HasColor(id); }
    [[nodiscard]] bool HasFloat(int32_t id) const { return m_properties.HasFloat(id); }
    // Every value set on the material, for a backend to bind.
    [[nodiscard]] const MaterialPropertyBlock& properties() const { return m_properties; }

    // Draw order: the material's own when set, else its shader's, else opaque geometry (2000).
    // A negative value goes back to the shader's.
    [[nodiscard]] int32_t renderQueue() const;
    void renderQueue(int32_t value) { m_renderQueue = value < 0 ? -1 : value; }

    // Selects this material for the GL batches that follow. Materials have one pass, 0; any
    // other logs an error, selects nothing and returns false.
    bool SetPass(int32_t pass) const;

private:
    const Shader* m_shader = nullptr;  // built-in shaders live for the process
    std::string m_name;
    MaterialPropertyBlock m_properties;
    int32_t m_renderQueue = -1;
};

}  // namespace Platform
