/*
 * Finds the sibling filter and reads its mesh on each call, so a mesh swapped on the filter shows
 * up at once.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/SceneObject.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"

namespace Platform {

const MeshFilter* MeshRenderer::filter() const {
    const MeshFilter* found = m_filter.get();
    if (found == nullptr) {
        found = gameObject().GetComponent<MeshFilter>();
        // A failed search stores null, so the lookup repeats until a filter exists. The cast is
        // needed because the handle holds a non-const pointer.
        m_filter = const_cast<MeshFilter*>(found);
    }
    return found;
}

std::shared_ptr<Mesh> MeshRenderer::mesh() const {
    const MeshFilter* found = filter();
    return found != nullptr ? found->sharedMesh() : nullptr;
}

const Mesh* MeshRenderer::drawnMesh() const {
    const MeshFilter* found = filter();
    return found != nullptr ? found->sharedMesh().get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const std::shared_ptr<Mesh> drawn = mesh();
    if (drawn == nullptr) return Renderer::bounds();
    return ToWorld(drawn->bounds());
}

}  // namespace Platform
