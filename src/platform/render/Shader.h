#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {

// Shader property ids, and the built-in shaders a material can name.
//
// Property ids are interned names: the same name gives the same id for the whole process (across
// engine boots too, so a static id looked up once stays right), distinct names give distinct ids.
// "_MainTex" and "_Color" are interned first, so their ids are the same in every run.
class Shader {
public:
    static constexpr int32_t kMainTex = 1;  // PropertyToID("_MainTex")
    static constexpr int32_t kColor = 2;    // PropertyToID("_Color")

    // An empty name is an error and gives 0, which is never a property's id.
    [[nodiscard]] static int32_t PropertyToID(std::string_view name);
    // The name behind an id; empty (with an error) for an id PropertyToID never gave.
    [[nodiscard]] static std::string_view PropertyName(int32_t id);

    // A built-in shader by name: "Cupidora/Lit", "Cupidora/Unlit", "Cupidora/Sprite",
    // "UI/Default". Unknown names: an error and nullptr. The shaders live for the process.
    [[nodiscard]] static const Shader* Find(std::string_view name);

    [[nodiscard]] const std::string& name() const { return m_name; }
    // The draw order a material with this shader gets unless it sets its own: 2000 opaque
    // geometry, 3000 blended (sprites, UI).
    [[nodiscard]] int32_t renderQueue() const { return m_renderQueue; }

    static constexpr int32_t kGeometryQueue = 2000;
    static constexpr int32_t kTransparentQueue = 3000;

    Shader(std::string name, int32_t renderQueue) : m_name(std::move(name)), m_renderQueue(renderQueue) {}
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

private:
    std::string m_name;
    int32_t m_renderQueue = kGeometryQueue;
};

}  // namespace Platform
