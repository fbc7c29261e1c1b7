#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class SceneObject;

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

private:
    friend class SceneObject;
    friend class Transform;
    friend class Engine;

    void AdoptRoot(std::unique_ptr<SceneObject> root, int32_t index = -1);
    std::unique_ptr<SceneObject> ReleaseRoot(const SceneObject& root);
    [[nodiscard]] const std::vector<std::unique_ptr<SceneObject>>& roots() const { return m_roots; }

    std::string m_name;
    std::vector<std::unique_ptr<SceneObject>> m_roots;
};

}  // namespace Platform
