#pragma once

#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Platform {

class SceneObject;

enum class Space : int32_t { World = 0, Self = 1 };

// Placement of a scene object in its parent and the world, and the object's place in the tree.
// A transform owns its children's objects; a scene owns the roots.
class Transform {
public:
    explicit Transform(SceneObject& owner) : m_object(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    ~Transform();

    [[nodiscard]] SceneObject& gameObject() const { return *m_object; }

    // Tree.
    [[nodiscard]] Transform* parent() const { return m_parent; }
    // With worldPositionStays the world placement is kept and the local one recomputed; without,
    // the local values are kept and the object moves with its new parent.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    [[nodiscard]] int32_t childCount() const { return static_cast<int32_t>(m_children.size()); }
    // Takes room for this many more children now, for an object that others are parented to
    // later in a frame that should not allocate.
    void ReserveChildren(int32_t more) {
        if (more > 0) m_children.reserve(m_children.size() + static_cast<size_t>(more));
    }
    [[nodiscard]] Transform* GetChild(int32_t index) const;
    // A direct child by name, or a descendant by a relative path "A/B/C".
    [[nodiscard]] Transform* Find(std::string_view path) const;
    [[nodiscard]] int32_t GetSiblingIndex() const;
    void SetSiblingIndex(int32_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    [[nodiscard]] Transform& root();
    [[nodiscard]] bool IsChildOf(const Transform& other) const;

    // Local placement.
    [[nodiscard]] Vector3 localPosition() const { return m_localPosition; }
    void localPosition(Vector3 value) {
        m_localPosition = value;
        MarkWorldDirty();
    }
    [[nodiscard]] Quaternion localRotation() const { return m_localRotation; }
    void localRotation(Quaternion value) {
        m_localRotation = value.normalized();
        MarkWorldDirty();
    }
    // Both at once, as an animator writes a joint each frame: one invalidation instead of two.
    void SetLocalPositionAndRotation(Vector3 position, Quaternion rotation) {
        m_localPosition = position;
        m_localRotation = rotation.normalized();
        MarkWorldDirty();
    }
    [[nodiscard]] Vector3 localEulerAngles() const { return m_localRotation.eulerAngles(); }
    void localEulerAngles(Vector3 degrees) {
        m_localRotation = Quaternion::Euler(degrees);
        MarkWorldDirty();
    }
    [[nodiscard]] Vector3 localScale() const { return m_localScale; }
    void localScale(Vector3 value) {
        m_localScale = value;
        MarkWorldDirty();
    }

    // World placement.
    [[nodiscard]] Vector3 position() const;
    void position(Vector3 world);
    [[nodiscard]] Quaternion rotation() const;
    void rotation(Quaternion world);
    [[nodiscard]] Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void eulerAngles(Vector3 degrees) { rotation(Quaternion::Euler(degrees)); }
    // The product of the scales up the tree; exact while no parent is rotated against a
    // non-uniform scale.
    [[nodiscard]] Vector3 lossyScale() const;
    // Kept from the last call until this transform or one above it moves.
    [[nodiscard]] Matrix4x4 localToWorldMatrix() const;
    [[nodiscard]] Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    [[nodiscard]] Vector3 TransformPoint(Vector3 local) const {
        return localToWorldMatrix().MultiplyPoint3x4(local);
    }
    [[nodiscard]] Vector3 InverseTransformPoint(Vector3 world) const {
        return worldToLocalMatrix().MultiplyPoint3x4(world);
    }
    [[nodiscard]] Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    [[nodiscard]] Vector3 InverseTransformDirection(Vector3 world) const {
        return rotation().inverse() * world;
    }
    [[nodiscard]] Vector3 forward() const { return rotation() * Vector3::forward(); }
    [[nodiscard]] Vector3 right() const { return rotation() * Vector3::right(); }
    [[nodiscard]] Vector3 up() const { return rotation() * Vector3::up(); }

    void Translate(Vector3 delta, Space space = Space::Self);
    void Rotate(Vector3 eulerDegrees, Space space = Space::Self);
    // Turns the forward axis toward a world point.
    void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());

    // Goes up whenever any transform's placement changes, so a cache of world placements can
    // tell that it is still good.
    [[nodiscard]] static uint64_t placementRevision() { return s_placementRevision; }

private:
    friend class SceneObject;
    friend class Scene;
    friend class Engine;

    // Takes ownership of `child` at `index` (or at the end when index < 0).
    void AdoptChild(std::unique_ptr<SceneObject> child, int32_t index = -1);
    std::unique_ptr<SceneObject> ReleaseChild(const SceneObject& child);
    // Every change of the local placement or the parent comes through here, so the world matrix
    // kept for this transform and every one below it is made again on its next use.
    void MarkWorldDirty();
    [[nodiscard]] const std::vector<std::unique_ptr<SceneObject>>& children() const { return m_children; }

    static inline uint64_t s_placementRevision = 0;

    SceneObject* m_object;
    Transform* m_parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> m_children;
    Vector3 m_localPosition{};
    Quaternion m_localRotation{};
    Vector3 m_localScale{1.0f, 1.0f, 1.0f};
    // A cache, so it changes in const reads. A dirty transform's descendants are all dirty too
    // (one is made clean only after its parent), which lets MarkWorldDirty stop at the first
    // dirty one it meets.
    mutable Matrix4x4 m_localToWorld;
    mutable bool m_worldDirty = true;
};

}  // namespace Platform
