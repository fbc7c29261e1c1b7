/*
 * Takes over the new mesh, then reports an appearance change to the engine.
 */
#include "platform/MeshFilter.h"

#include "platform/Engine.h"

namespace Platform {

void MeshFilter::sharedMesh(std::shared_ptr<Mesh> value) {
    m_mesh = std::move(value);
    Engine::NoteAppearanceChange();
}

}  // namespace Platform
