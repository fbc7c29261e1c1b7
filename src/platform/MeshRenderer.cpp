/*
 * Looks up the MeshFilter's mesh at each call and keeps no copy, so a swapped mesh is reflected in
 * the next bounds.
 */
#include "platform/MeshRenderer.h"

#include "platform/Mesh.h"
#include "platform/MeshFilter.h"
#include "platform/SceneObject.h"

namespace Platform {

std::shared_ptr<Mesh> MeshRenderer::mesh() const {
    const MeshFilter* filter = gameObject().GetComponent<MeshFilter>();
    return filter != nullptr ? filter->sharedMesh() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    // The shared pointer keeps the mesh alive while its bounds are read.
    const std::shared_ptr<Mesh> drawn = mesh();
    if (drawn == nullptr) return Renderer::bounds();
    return ToWorld(drawn->bounds());
}

}  // namespace Platform
