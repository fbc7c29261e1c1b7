#pragma once

#include "platform/Renderer.h"

#include <memory>

namespace Platform {

class Mesh;

// Draws the mesh of the MeshFilter on the same object with the renderer's material; draws
// nothing while there is no filter or no mesh.
class MeshRenderer final : public Renderer {
public:
    [[nodiscard]] RendererKind kind() const override { return RendererKind::Mesh; }
    // The filter's mesh, or nullptr.
    [[nodiscard]] std::shared_ptr<Mesh> mesh() const;
    // The mesh's bounds in world space; without a mesh, zero size at the object's position.
    [[nodiscard]] Bounds bounds() const override;

protected:
    [[nodiscard]] const char* defaultShaderName() const override { return "Cupidora/Lit"; }
};

}  // namespace Platform
