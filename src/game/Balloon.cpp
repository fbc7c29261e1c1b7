/*
 * Arranges a balloon's parts once at start and puts hobby sprites into its icon slots on request.
 * Start is the only caller of LayOut and Mirror, so the line position and the mirror flag must be
 * set before it runs; later changes to them move nothing. Both SetHobbyId overloads end in
 * ShowInSlot, which looks the sprite up in the icon list of the current CharacterManager.
 */
#include "game/Balloon.h"

#include "game/CharacterManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

#include <string>

namespace Cupidora {

using Platform::Vector3;

void Balloon::Start() {
    // The layout first, so a mirrored balloon mirrors the laid-out parts.
    LayOut();
    if (m_isMirror) Mirror();
}

void Balloon::LayOut() {
    // The parts are known by their index in the list: both 0 and 1 must exist or neither is moved,
    // and further entries keep their place.
    if (m_balloons.size() < 2) return;
    Platform::SceneObject* part0 = m_balloons[0].get();
    Platform::SceneObject* part1 = m_balloons[1].get();
    if (part0 == nullptr || part1 == nullptr) return;
    switch (m_linePositionEnum) {
        case LinePositionEnum::Bottom:
            part0->transform().localPosition({0.8f, 0.63f, -0.2f});
            part1->transform().localPosition({0.72f, 0.56f, -0.2f});
            if (auto* sprite = part1->GetComponent<Platform::SpriteRenderer>()) sprite->flipY(true);
            break;
        case LinePositionEnum::Top:
            part0->transform().localPosition({0.725f, 2.0f, -0.2f});
            part1->transform().localPosition({0.65f, 2.0f, -0.2f});
            break;
        case LinePositionEnum::Middle:
            break;
    }
}

// Negates the local x of children and grandchildren; deeper levels just follow their parents. It
// flips whatever is there, so a child at 0.8 goes to -0.8 and a second call would bring it back.
void Balloon::Mirror() {
    Platform::Transform& own = transform();
    for (int32_t i = 0; i < own.childCount(); ++i) {
        Platform::Transform* child = own.GetChild(i);
        Vector3 p = child->localPosition();
        child->localPosition({-p.x, p.y, p.z});
        for (int32_t k = 0; k < child->childCount(); ++k) {
            Platform::Transform* grandchild = child->GetChild(k);
            const Vector3 q = grandchild->localPosition();
            grandchild->localPosition({-q.x, q.y, q.z});
        }
        if (auto* sprite = child->gameObject().GetComponent<Platform::SpriteRenderer>()) {
            sprite->flipX(false);
        } else {
            Platform::Log::Error("Balloon \"" + gameObject().name() + "\": part \"" +
                                 child->gameObject().name() + "\" has no sprite to mirror");
        }
    }
}

void Balloon::ShowInSlot(size_t slot, int32_t hobbyId) {
    // A slot past the end of the list counts as having no renderer and is skipped without a log
    // entry, whereas an unknown hobby id is logged and leaves the slot's old sprite.
    Platform::SpriteRenderer* renderer = slot < m_hobbyIcon.size() ? m_hobbyIcon[slot].get() : nullptr;
    const CharacterManager* roster = CharacterManager::Instance();
    if (renderer == nullptr || roster == nullptr) return;
    const auto& icons = roster->hobbyIcons();
    if (hobbyId < 0 || static_cast<size_t>(hobbyId) >= icons.size()) {
        Platform::Log::Error("Balloon: no hobby icon " + std::to_string(hobbyId));
        return;
    }
    renderer->sprite(icons[static_cast<size_t>(hobbyId)]);
}

void Balloon::SetHobbyId(int32_t hobbyId) { ShowInSlot(0, hobbyId); }

void Balloon::SetHobbyId(const std::vector<int32_t>& hobbyIds) {
    // Draws without replacement from a copy, so the caller's list stays intact and each entry is
    // used once. With {4, 7, 2}, a pick of 1 puts 7 in slot 0 and leaves {4, 2} for slot 1. Given
    // more hobbies than slots, the surplus draws show nowhere.
    m_working.assign(hobbyIds.begin(), hobbyIds.end());
    for (size_t slot = 0; !m_working.empty(); ++slot) {
        const auto pick =
            static_cast<size_t>(Platform::Random::Range(0, static_cast<int32_t>(m_working.size())));
        ShowInSlot(slot, m_working[pick]);
        m_working.erase(m_working.begin() + static_cast<std::ptrdiff_t>(pick));
    }
}

}  // namespace Cupidora
