#pragma once

#include <functional>
#include <memory>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class SceneObject;
class Texture;

// A loaded scene: its name and the root objects it owns, in order.
class Scene {
public:
    explicit Scene(std::string name) : m_name(std::move(name)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    [[nodiscard]] const std::string& name() const { return m_name; }
    [[nodiscard]] size_t rootCount() const { return m_roots.size(); }
    // The root at an index in [0, rootCount), in order; for walks that must not allocate.
    [[nodiscard]] SceneObject* GetRoot(size_t index) const {
        return index < m_roots.size() ? m_roots[index].get() : nullptr;
    }
    [[nodiscard]] std::vector<SceneObject*> GetRootGameObjects() const;

    // Where a texture the scene will draw comes from, though no object holds it yet (a template
    // copied in later, a sprite put on a renderer later), and where it is drawn: the renderer asks
    // for it while the scene loads and makes it ready then, not in the frame that first shows it.
    using TextureSource = std::function<std::shared_ptr<Texture>()>;
    enum class DrawnOn : int32_t { World = 0, Canvas = 1 };
    struct Preload {
        TextureSource source;
        DrawnOn drawnOn = DrawnOn::World;
    };
    void PreloadTexture(TextureSource source, DrawnOn drawnOn) {
        m_preloads.push_back({std::move(source), drawnOn});
    }
    [[nodiscard]] const std::vector<Preload>& preloadTextures() const { return m_preloads; }

private:
    friend class SceneObject;
    friend class Transform;
    friend class Engine;

    void AdoptRoot(std::unique_ptr<SceneObject> root, int32_t index = -1);
    std::unique_ptr<SceneObject> ReleaseRoot(const SceneObject& root);
    [[nodiscard]] const std::vector<std::unique_ptr<SceneObject>>& roots() const { return m_roots; }

    std::string m_name;
    std::vector<std::unique_ptr<SceneObject>> m_roots;
    std::vector<Preload> m_preloads;
};

}  // namespace Platform
