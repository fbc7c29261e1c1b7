#pragma once

#include "platform/core/Handle.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"

#include <memory>

namespace Platform {

// Draws the mesh of the MeshFilter on the same object with the renderer's material; draws
// nothing while there is no filter or no mesh.
class MeshRenderer final : public Renderer {
public:
    [[nodiscard]] RendererKind kind() const override { return RendererKind::Mesh; }
    // The filter's mesh, or nullptr.
    [[nodiscard]] std::shared_ptr<Mesh> mesh() const;
    // The same, borrowed for the caller's step: no reference count is taken, which keeps a
    // renderer's walk over thousands of pieces cheap.
    [[nodiscard]] const Mesh* drawnMesh() const;
    // The mesh's bounds in world space; without a mesh, zero size at the object's position.
    [[nodiscard]] Bounds bounds() const override;

protected:
    [[nodiscard]] const char* defaultShaderName() const override { return "Cupidora/Lit"; }

private:
    // The filter on the same object, found once and again only after it has gone.
    [[nodiscard]] const MeshFilter* filter() const;

    mutable Handle<MeshFilter> m_filter;
};

}  // namespace Platform
