#pragma once

#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"

#include <functional>
#include <vector>

namespace Platform {

// Passes a click on its element to handlers that take no argument, as a scene editor wires a
// button to a method: the element's own components keep the engine's pointer interface free.
class PointerClickTrigger final : public Component, public PointerClickHandler {
public:
    // Called in the order added; a listener may destroy the element.
    void AddListener(std::function<void()> listener) { m_listeners.push_back(std::move(listener)); }
    [[nodiscard]] size_t listenerCount() const { return m_listeners.size(); }

    void OnPointerClick(const PointerEventData& eventData) override;

private:
    std::vector<std::function<void()>> m_listeners;
};

}  // namespace Platform
