/*
 * Keeps the tree of scene objects and works out their world placement from local position,
 * rotation and scale. A parent owns its children, and a root is owned by its scene, so each move
 * releases the object from one owner and hands it to the next. World matrices are cached and
 * rebuilt on demand: changes mark a whole subtree dirty, and reading a matrix refreshes the
 * ancestors it depends on first. World setters convert through the parent, so they need the parent
 * link to be settled already.
 */
#include "platform/core/Transform.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <cstdint>

namespace Platform {

Transform::~Transform() = default;

Transform* Transform::GetChild(int32_t index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return &m_children[static_cast<size_t>(index)]->transform();
}

// Goes down one level per path part and takes the first child of that name, without going back to
// try a later one of the same name. An empty path gives nullptr, not this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current != nullptr) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& child : current->m_children) {
            if (child->name() == part) {
                next = &child->transform();
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

int32_t Transform::GetSiblingIndex() const {
    const auto& siblings = m_parent != nullptr ? m_parent->m_children : m_object->scene()->roots();
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == m_object) return static_cast<int32_t>(i);
    }
    return 0;
}

// The index counts the siblings left after the object is taken out: with A, B, C, moving A to 1
// gives B, A, C. Negative values become 0.
void Transform::SetSiblingIndex(int32_t index) {
    if (Transform* parent = m_parent) {
        // ReleaseChild clears m_parent, so the parent is held in a local for the re-adoption.
        auto owned = parent->ReleaseChild(*m_object);
        parent->AdoptChild(std::move(owned), std::max(index, 0));
    } else if (Scene* scene = m_object->scene()) {
        auto owned = scene->ReleaseRoot(*m_object);
        scene->AdoptRoot(std::move(owned), std::max(index, 0));
    }
}

// AdoptChild appends for any index at or past the child count, so the largest value means the end.
void Transform::SetAsLastSibling() { SetSiblingIndex(INT32_MAX); }

Transform& Transform::root() {
    Transform* t = this;
    while (t->m_parent != nullptr) t = t->m_parent;
    return *t;
}

// A transform counts as a child of itself, so SetParent refuses an object as its own parent as
// well.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t != nullptr; t = t->m_parent) {
        if (t == &other) return true;
    }
    return false;
}

// The parent link is set before the dirty marking, so any matrix read from here on uses the new
// parent.
void Transform::AdoptChild(std::unique_ptr<SceneObject> child, int32_t index) {
    child->transform().m_parent = this;
    SceneObject::NoteHierarchyChange();
    child->transform().MarkWorldDirty();
    if (index < 0 || index >= childCount()) {
        m_children.push_back(std::move(child));
    } else {
        m_children.insert(m_children.begin() + index, std::move(child));
    }
}

// Ownership passes to the caller: if the result is dropped, the object and its children are
// destroyed. Gives nullptr when the object is not a direct child.
std::unique_ptr<SceneObject> Transform::ReleaseChild(const SceneObject& child) {
    auto it =
        std::find_if(m_children.begin(), m_children.end(), [&](const auto& c) { return c.get() == &child; });
    if (it == m_children.end()) return nullptr;
    std::unique_ptr<SceneObject> owned = std::move(*it);
    m_children.erase(it);
    owned->transform().m_parent = nullptr;
    SceneObject::NoteHierarchyChange();
    owned->transform().MarkWorldDirty();
    return owned;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == m_parent) return;
    if (newParent != nullptr && newParent->IsChildOf(*this)) {
        Log::Error("Cannot parent '" + m_object->name() + "' under its own descendant '" +
                   newParent->gameObject().name() + "'");
        return;
    }
    // World values are read while the old parent is still linked; after the release they would be
    // computed without it.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();

    // scene() walks up to the root, and only roots hold the scene pointer, so it has to be asked
    // before the object is detached.
    Scene* homeScene = m_object->scene();
    std::unique_ptr<SceneObject> owned =
        m_parent != nullptr ? m_parent->ReleaseChild(*m_object) : homeScene->ReleaseRoot(*m_object);
    if (!owned) return;
    if (newParent != nullptr) {
        newParent->AdoptChild(std::move(owned));
    } else {
        // A detached object stays a root of the scene it was in.
        homeScene->AdoptRoot(std::move(owned));
    }

    // Otherwise the local values stay as they are, and the object moves along with its new
    // parent's placement.
    if (worldPositionStays) {
        position(worldPos);
        rotation(worldRot);
        const Vector3 parentScale = m_parent != nullptr ? m_parent->lossyScale() : Vector3::one();
        // A world scale of 6 under a parent scale of 2 gives a local 3. On an axis where the
        // parent's scale is 0 the world value is kept, which avoids dividing by zero.
        auto divide = [](float a, float b) { return b != 0.0f ? a / b : a; };
        m_localScale = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                        divide(worldScale.z, parentScale.z)};
        MarkWorldDirty();
    }
}

// The revision moves on even when the flag was already set, so each change is counted.
void Transform::MarkWorldDirty() {
    ++s_placementRevision;
    // Stopping here relies on everything below a dirty transform being dirty too. That holds
    // because localToWorldMatrix cleans a transform only after its ancestors; clearing the flag
    // any other way would leave stale matrices below.
    if (m_worldDirty) return;
    m_worldDirty = true;
    for (const auto& child : m_children) child->transform().MarkWorldDirty();
}

Matrix4x4 Transform::localToWorldMatrix() const {
    if (m_worldDirty) {
        const Matrix4x4 local = Matrix4x4::TRS(m_localPosition, m_localRotation, m_localScale);
        m_localToWorld = m_parent != nullptr ? m_parent->localToWorldMatrix() * local : local;
        m_worldDirty = false;
    }
    return m_localToWorld;
}

// Needs only the parent's matrix, so this transform's own cache is neither read nor refreshed.
Vector3 Transform::position() const {
    return m_parent != nullptr ? m_parent->localToWorldMatrix().MultiplyPoint3x4(m_localPosition)
                               : m_localPosition;
}

void Transform::position(Vector3 world) {
    m_localPosition = m_parent != nullptr ? m_parent->worldToLocalMatrix().MultiplyPoint3x4(world) : world;
    MarkWorldDirty();
}

// Multiplies rotations up the chain instead of taking them from the matrix, which also carries
// scale. Nothing is cached, so the cost grows with depth.
Quaternion Transform::rotation() const {
    return m_parent != nullptr ? (m_parent->rotation() * m_localRotation).normalized() : m_localRotation;
}

void Transform::rotation(Quaternion world) {
    m_localRotation =
        m_parent != nullptr ? (m_parent->rotation().inverse() * world).normalized() : world.normalized();
    MarkWorldDirty();
}

// Scales are multiplied axis by axis and rotations between the levels are ignored, so under a
// rotated, unevenly scaled parent this is an approximation.
Vector3 Transform::lossyScale() const {
    return m_parent != nullptr ? Vector3::Scale(m_parent->lossyScale(), m_localScale) : m_localScale;
}

void Transform::Translate(Vector3 delta, Space space) {
    if (space == Space::World) {
        position(position() + delta);
    } else {
        position(position() + TransformDirection(delta));
    }
}

// The order of the product picks the axes: the turn on the right acts about the object's own axes,
// on the left about the world's.
void Transform::Rotate(Vector3 eulerDegrees, Space space) {
    const Quaternion turn = Quaternion::Euler(eulerDegrees);
    if (space == Space::Self) {
        m_localRotation = (m_localRotation * turn).normalized();
        MarkWorldDirty();
    } else {
        rotation(turn * rotation());
    }
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    const Vector3 dir = worldPoint - position();
    // A target closer than about a millionth of a unit gives no usable direction, so the rotation
    // stays unchanged.
    if (dir.sqrMagnitude() < 1e-12f) return;
    rotation(Quaternion::LookRotation(dir, worldUp));
}

}  // namespace Platform
