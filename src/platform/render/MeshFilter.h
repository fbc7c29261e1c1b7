#pragma once

#include "platform/core/Component.h"

#include <memory>

namespace Platform {

class Mesh;

// Hands a mesh to the MeshRenderer on the same object. The mesh is shared (std::shared_ptr):
// many filters may draw one mesh.
class MeshFilter final : public Component {
public:
    [[nodiscard]] const std::shared_ptr<Mesh>& sharedMesh() const { return m_mesh; }
    // Noted as a change of appearance, so cached bounds are worked out again.
    void sharedMesh(std::shared_ptr<Mesh> value);

private:
    std::shared_ptr<Mesh> m_mesh;
};

}  // namespace Platform
