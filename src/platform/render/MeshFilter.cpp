/*
 * Stores the filter's shared mesh, null included, and notifies the engine.
 */
#include "platform/render/MeshFilter.h"

#include "platform/core/Engine.h"

namespace Platform {

void MeshFilter::sharedMesh(std::shared_ptr<Mesh> value) {
    m_mesh = std::move(value);
    Engine::NoteAppearanceChange();
}

}  // namespace Platform
