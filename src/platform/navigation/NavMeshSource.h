#pragma once

#include "platform/core/Component.h"

#include <cstdint>

namespace Platform {

// Marks its object's geometry for the navigation mesh of the scene. Walkable ground comes from the
// object's MeshFilter (its front-facing triangles no steeper than 45°), or from the top of its
// BoxCollider when it has no mesh; an obstacle blocks the world box of its BoxCollider (or, without
// one, its mesh's bounds) from its lowest to its highest point. Disabled sources and inactive
// objects are left out. The mesh is built when an agent first needs it in a scene (NavMesh).
class NavMeshSource final : public Component {
public:
    enum class Kind : int32_t { Walkable = 0, Obstacle = 1 };

    [[nodiscard]] Kind kind() const { return m_kind; }
    void kind(Kind value) { m_kind = value; }

private:
    Kind m_kind = Kind::Walkable;
};

}  // namespace Platform
