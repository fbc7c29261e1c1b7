#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

#include <cstddef>
#include <vector>

namespace Cupidora::Content {

// Carries an actor's look onto the parts of a piece that sit on other joints. A piece is one
// object with one renderer, so that dressing can show it and texture it; but a sleeve must move
// with the arm and a trouser leg with the leg, so those parts hang on their joints as objects of
// their own. Each group here lists the pieces that share such parts (a long sleeve serves the
// pullover, the jacket and every suit) and the parts: after dressing, a group's parts show while
// one of its pieces shows, with that piece's texture. Dressing may happen in any Update or
// before the first frame, so the parts follow in Start and in every LateUpdate, before drawing;
// a part is touched only when its piece or texture changed, and the pieces are not even read while
// the engine's appearance revision stands still.
class PieceMirror : public Platform::Component {
public:
    // A new group led by these pieces (the first shown one wins); its index.
    size_t AddGroup(const std::vector<Platform::SceneObject*>& pieces);
    // Adds a part with a renderer to a group.
    void AddPart(size_t group, Platform::SceneObject& part);
    // Brings every group's parts up to date with its pieces.
    void Sync();

    [[nodiscard]] size_t groupCount() const { return m_groups.size(); }

    void Start() override { Sync(); }
    void LateUpdate() override { Sync(); }

private:
    // A piece that leads one group or more (a suit leads the sleeves, the legs and the boots): its
    // state is read once a sync however many groups it leads.
    struct Piece {
        Platform::Handle<Platform::SceneObject> object;
        Platform::Handle<Platform::Renderer> renderer;
    };
    struct Group {
        std::vector<size_t> pieces;  // indices into m_pieces, in leading order
        std::vector<Platform::Handle<Platform::SceneObject>> parts;
        std::vector<Platform::Handle<Platform::Renderer>> partRenderers;
        int32_t shownPiece = -2;  // none known yet
        const Platform::Texture* texture = nullptr;
    };
    void Refresh(Group& group, int32_t shown, const std::shared_ptr<Platform::Texture>& texture);

    std::vector<Piece> m_pieces;
    std::vector<char> m_shown;  // per piece, refreshed every sync
    std::vector<Group> m_groups;
    uint64_t m_syncedRevision = 0;            // the appearance revision the last sync started from; 0: none
    Platform::MaterialPropertyBlock m_block;  // reused for every hand-over
};

}  // namespace Cupidora::Content
