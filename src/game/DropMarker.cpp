/*
 * Shows the marker's children only during the Game sequence and bobs its arrow around the height
 * read in Start. LateUpdate switches the children rather than the marker's own object, since it
 * has to keep running to show them again.
 */
#include "game/DropMarker.h"

#include "game/GameManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"

#include <cmath>

namespace Cupidora {

namespace {

// Searches direct children only. Without a sprite among them it returns null, and the marker is
// shown and hidden without any bobbing.
Platform::Transform* Arrow(Platform::Transform& marker) {
    for (int32_t i = 0; i < marker.childCount(); ++i) {
        Platform::Transform* child = marker.GetChild(i);
        if (child->gameObject().GetComponent<Platform::SpriteRenderer>() != nullptr) return child;
    }
    return nullptr;
}

}  // namespace

void DropMarker::Start() {
    if (Platform::Transform* arrow = Arrow(transform())) m_arrowY = arrow->localPosition().y;
}

void DropMarker::LateUpdate() {
    const GameManager* game = GameManager::Instance();
    const bool show = game != nullptr && game->GetCurrentSequence() == GameManager::Sequence::Game;
    Platform::Transform& own = transform();
    for (int32_t i = 0; i < own.childCount(); ++i) {
        Platform::SceneObject& child = own.GetChild(i)->gameObject();
        if (child.activeSelf() != show) child.SetActive(show);
    }
    if (!show) return;
    if (Platform::Transform* arrow = Arrow(own)) {
        Platform::Vector3 p = arrow->localPosition();
        // Computed from the stored rest height, not the current one, so offsets never add up.
        // 6.2831855 is a full turn in radians: at 1.2 cycles per second the arrow first peaks,
        // 0.06 above rest, at about 0.21 s.
        p.y = m_arrowY + m_bobHeight * std::sin(6.2831855f * m_bobSpeed * Platform::Time::time());
        arrow->localPosition(p);
    }
}

}  // namespace Cupidora
