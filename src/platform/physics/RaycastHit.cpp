/*
 * Reads the collider through its weak handle at each call, and derives the transform and scene
 * object from it, so all three turn null together once it is gone.
 */
#include "platform/physics/RaycastHit.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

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
