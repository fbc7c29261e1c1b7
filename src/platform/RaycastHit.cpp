/*
 * Keeps only the collider of a hit and reaches the transform and the object through it, so both
 * are null whenever collider() gives null.
 */
#include "platform/RaycastHit.h"

#include "platform/Collider.h"
#include "platform/SceneObject.h"

namespace Platform {

Collider* RaycastHit::collider() const { return m_collider.get(); }

void RaycastHit::collider(Collider* value) { m_collider = value; }

Transform* RaycastHit::transform() const {
    Collider* c = collider();
    return c != nullptr ? &c->transform() : nullptr;
}

SceneObject* RaycastHit::gameObject() const {
    Collider* c = collider();
    return c != nullptr ? &c->gameObject() : nullptr;
}

}  // namespace Platform
