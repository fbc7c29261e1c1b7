/*
 * Makes the parts of each group follow the group's first active piece: they are shown with its
 * main texture, or hidden when no piece is active. AddGroup returns the index that AddPart needs,
 * so groups come first. Sync then looks for changes and calls Refresh for the groups whose piece
 * or texture differs from the one last applied.
 */
#include "content/PieceMirror.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Shader.h"

namespace Cupidora::Content {

using Platform::SceneObject;

// The order of `pieces` is their priority in Sync. A piece used by several groups is stored once:
// groups {A, B} and {B, C} give three entries and the index lists 0, 1 and 1, 2.
size_t PieceMirror::AddGroup(const std::vector<SceneObject*>& pieces) {
    Group group;
    for (SceneObject* piece : pieces) {
        if (piece == nullptr) continue;
        const Platform::Handle<SceneObject> handle(piece);
        size_t index = 0;
        while (index < m_pieces.size() && !(m_pieces[index].object == handle)) ++index;
        if (index == m_pieces.size()) m_pieces.push_back({handle, piece->GetComponent<Platform::Renderer>()});
        group.pieces.push_back(index);
    }
    m_shown.resize(m_pieces.size(), 0);
    m_groups.push_back(std::move(group));
    // Sync does not skip on revision 0, so the next call does a full pass.
    m_syncedRevision = 0;
    return m_groups.size() - 1;
}

void PieceMirror::AddPart(size_t group, SceneObject& part) {
    if (group >= m_groups.size()) {
        Platform::Log::Error("PieceMirror: no group " + std::to_string(group) + " for the part '" +
                             part.name() + "'");
        return;
    }
    m_groups[group].parts.emplace_back(&part);
    m_groups[group].partRenderers.emplace_back(part.GetComponent<Platform::Renderer>());
    // The block a refresh hands over carries one texture: its room, taken while the actor is built.
    m_block.Reserve(1, 0, 0);
    m_syncedRevision = 0;
}

void PieceMirror::Sync() {
    // Nothing that decides a piece's look has changed anywhere since the last sync began. The
    // revision read before the work is kept, so what this sync's own refreshes set off is read
    // once more next time.
    const Platform::Engine* engine = Platform::Engine::Current();
    // With no engine the revision stays 0, and each call does the full pass.
    const uint64_t revision = engine != nullptr ? engine->appearanceRevision() : 0;
    if (revision != 0 && revision == m_syncedRevision) return;
    m_syncedRevision = revision;
    for (size_t i = 0; i < m_pieces.size(); ++i) {
        const SceneObject* piece = m_pieces[i].object.get();
        m_shown[i] = piece != nullptr && piece->activeSelf() ? 1 : 0;
    }
    for (Group& group : m_groups) {
        // A position within the group, not in m_pieces: if the group holds 4 and 7 and only 7 is
        // active, this becomes 1. It stays -1 when none is active.
        int32_t shown = -1;
        for (size_t i = 0; i < group.pieces.size(); ++i) {
            if (m_shown[group.pieces[i]] != 0) {
                shown = static_cast<int32_t>(i);
                break;
            }
        }
        std::shared_ptr<Platform::Texture> texture;
        if (shown >= 0) {
            const Piece& piece = m_pieces[group.pieces[static_cast<size_t>(shown)]];
            if (const Platform::Renderer* renderer = piece.renderer.get()) texture = renderer->mainTexture();
        }
        if (shown != group.shownPiece || texture.get() != group.texture) Refresh(group, shown, texture);
    }
}

void PieceMirror::Refresh(Group& group, int32_t shown, const std::shared_ptr<Platform::Texture>& texture) {
    group.shownPiece = shown;
    // Only the address is kept, for Sync to compare.
    group.texture = texture.get();
    for (size_t i = 0; i < group.parts.size(); ++i) {
        SceneObject* part = group.parts[i].get();
        if (part == nullptr) continue;
        part->SetActive(shown >= 0);
        Platform::Renderer* renderer = group.partRenderers[i].get();
        // A hidden part keeps its last texture; the next refresh that shows it sets the current
        // one.
        if (shown < 0 || renderer == nullptr) continue;
        // The block is shared by all parts, so it is loaded from this part's renderer before its
        // texture is replaced.
        renderer->GetPropertyBlock(m_block);
        m_block.SetTexture(Platform::Shader::kMainTex, texture);
        renderer->SetPropertyBlock(m_block);
    }
}

}  // namespace Cupidora::Content
