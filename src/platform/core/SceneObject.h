#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Scene;

// A node of a scene: a name, a tag, a layer, an active flag, a transform and components.
// Made with Create or by copying a template, never with new; removed with Destroy.
class SceneObject final : public Object {
public:
    static constexpr int32_t kLayerCount = 32;

    // A new root object in the active scene, or a child of `parent`.
    static SceneObject& Create(std::string name, Transform* parent = nullptr);
    // The first active object with that name, or with a "/"-separated hierarchy path from a root
    // ("Root/Child"); pinned objects included.
    [[nodiscard]] static SceneObject* Find(std::string_view nameOrPath);
    [[nodiscard]] static SceneObject* FindWithTag(std::string_view tag);
    [[nodiscard]] static std::vector<SceneObject*> FindGameObjectsWithTag(std::string_view tag);
    // Removes an object (with its children) or a component at the end of the frame.
    static void Destroy(Object* target);
    // Pins a root object so that it survives scene loads; a child pins its root.
    static void DontDestroyOnLoad(SceneObject& object);

    ~SceneObject() override;

    [[nodiscard]] Transform& transform() { return m_transform; }
    [[nodiscard]] const Transform& transform() const { return m_transform; }
    [[nodiscard]] const std::string& tag() const { return m_tag; }
    void tag(std::string value) { m_tag = std::move(value); }
    [[nodiscard]] bool CompareTag(std::string_view value) const { return m_tag == value; }
    [[nodiscard]] int32_t layer() const { return m_layer; }
    // Layers outside 0 to 31 are refused with an error.
    void layer(int32_t value);
    [[nodiscard]] bool activeSelf() const { return m_activeSelf; }
    [[nodiscard]] bool activeInHierarchy() const;
    void SetActive(bool value);
    // The scene that owns this object's root.
    [[nodiscard]] Scene* scene() const;
    [[nodiscard]] bool destroyRequested() const { return m_destroyRequested; }

    // The template this object was copied from, when it is a copy's root.
    [[nodiscard]] const std::string& templateName() const { return m_templateName; }

    template <class T>
    T& AddComponent() {
        // The block pool hands out storage of the global allocator's default alignment.
        static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "an over-aligned component");
        auto component = std::make_unique<T>();
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    template <class T>
    [[nodiscard]] T* GetComponent() const {
        for (const auto& c : m_components) {
            if (auto* typed = dynamic_cast<T*>(c.get()); typed != nullptr && !c->m_destroyRequested)
                return typed;
        }
        return nullptr;
    }
    // Appends this object's components of type T to `found`, so a caller can keep one list's room.
    template <class T>
    void CollectComponents(std::vector<T*>& found) const {
        for (const auto& c : m_components) {
            if (auto* typed = dynamic_cast<T*>(c.get()); typed != nullptr && !c->m_destroyRequested)
                found.push_back(typed);
        }
    }
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        CollectComponents(found);
        return found;
    }
    // Depth first, this object first; inactive objects only when asked.
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (const auto& child : m_transform.children()) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren<T>(found, includeInactive);
        return found;
    }
    template <class T>
    [[nodiscard]] T* GetComponentInParent() const {
        for (const Transform* t = &m_transform; t != nullptr; t = t->parent()) {
            if (T* found = t->gameObject().GetComponent<T>()) return found;
        }
        return nullptr;
    }
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

private:
    friend class Engine;
    friend class Transform;
    friend class Scene;

    explicit SceneObject(std::string name);

    void Attach(std::unique_ptr<Component> component);
    void StopRoutinesInSubtree();
    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        CollectInSubtree<T>(found, includeInactive);
    }
    // Below an object that counts (active in the hierarchy, or inactive ones asked for), a
    // child's own flag is all that decides, so no walk goes back up the tree; and nothing is
    // allocated per object, since a whole scene goes through here when it is torn down.
    template <class T>
    void CollectInSubtree(std::vector<T*>& found, bool includeInactive) const {
        for (const auto& c : m_components) {
            if (auto* typed = dynamic_cast<T*>(c.get()); typed != nullptr && !c->m_destroyRequested) {
                found.push_back(typed);
            }
        }
        for (const auto& child : m_transform.children()) {
            if (includeInactive || child->m_activeSelf) child->CollectInSubtree<T>(found, includeInactive);
        }
    }

    Transform m_transform;
    std::vector<std::unique_ptr<Component>> m_components;
    std::string m_tag = "Untagged";
    std::string m_templateName;
    Scene* m_scene = nullptr;  // set on roots only
    int32_t m_layer = 0;
    bool m_activeSelf = true;
    bool m_destroyRequested = false;
    // activeInHierarchy as last worked out, good while no object anywhere has changed its active
    // flag or its parent since: the start and update steps ask it of every component each frame.
    mutable bool m_activeInHierarchy = true;
    mutable uint64_t m_activeRevision = 0;

public:
    // Moves on whenever an object's active flag or parent changes anywhere.
    static void NoteHierarchyChange() { ++s_hierarchyRevision; }

private:
    static inline uint64_t s_hierarchyRevision = 1;
};

}  // namespace Platform
