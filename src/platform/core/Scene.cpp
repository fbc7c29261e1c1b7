/*
 * Keeps a scene's root objects in order and owned, setting each root's back pointer on adoption
 * and clearing it on release.
 */
#include "platform/core/Scene.h"

#include "platform/core/SceneObject.h"

#include <algorithm>

namespace Platform {

Scene::~Scene() = default;

std::vector<SceneObject*> Scene::GetRootGameObjects() const {
    std::vector<SceneObject*> roots;
    roots.reserve(m_roots.size());
    for (const auto& r : m_roots) roots.push_back(r.get());
    return roots;
}

void Scene::AdoptRoot(std::unique_ptr<SceneObject> root, int32_t index) {
    root->m_scene = this;
    // With three roots, index 1 inserts before the second, while -1 or 3 appends.
    if (index < 0 || index >= static_cast<int32_t>(m_roots.size())) {
        m_roots.push_back(std::move(root));
    } else {
        m_roots.insert(m_roots.begin() + index, std::move(root));
    }
}

std::unique_ptr<SceneObject> Scene::ReleaseRoot(const SceneObject& root) {
    auto it = std::find_if(m_roots.begin(), m_roots.end(), [&](const auto& r) { return r.get() == &root; });
    // An object that is not a root here yields nullptr and stays untouched.
    if (it == m_roots.end()) return nullptr;
    std::unique_ptr<SceneObject> owned = std::move(*it);
    m_roots.erase(it);
    owned->m_scene = nullptr;
    return owned;
}

}  // namespace Platform
