#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/PointerEvents.h"

#include <functional>
#include <vector>

namespace Platform {

class Graphic;

// An on/off switch: a click flips it and tells every listener the new value. Its check mark
// graphic is shown only while it is on. Clicks reach it through a ray-cast target on its object
// or below it (usually its background image).
class Toggle final : public Component, public PointerClickHandler {
public:
    using Listener = std::function<void(bool)>;

    // Listeners of the value, called in the order they were added.
    class ToggleEvent {
    public:
        void AddListener(Listener listener) { m_listeners.push_back(std::move(listener)); }
        void RemoveAllListeners() { m_listeners.clear(); }
        void Invoke(bool value) const;

    private:
        std::vector<Listener> m_listeners;
    };

    // Shown while on, hidden while off; may be none.
    Handle<Graphic> graphic;
    bool interactable = true;
    ToggleEvent onValueChanged;

    [[nodiscard]] bool isOn() const { return m_isOn; }
    // A change of the value calls the listeners; setting the value it has calls none.
    void isOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    void Awake() override;
    void OnPointerClick(const PointerEventData& eventData) override;

private:
    void ShowGraphic() const;

    bool m_isOn = true;
};

}  // namespace Platform
