/*
 * Holds a switch's value and passes changes on: a click goes through isOn, which stores the value
 * and updates the mark before it calls the listeners.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/Graphic.h"

namespace Platform {

void Toggle::ToggleEvent::Invoke(bool value) const {
    // A listener may add listeners; those hear from the next change on.
    const std::vector<Listener> listeners = m_listeners;
    for (const Listener& listener : listeners) {
        if (listener) listener(value);
    }
}

// Brings the mark in line with the starting value without calling listeners.
void Toggle::Awake() { ShowGraphic(); }

void Toggle::isOn(bool value) {
    if (value == m_isOn) return;
    SetIsOnWithoutNotify(value);
    onValueChanged.Invoke(m_isOn);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    m_isOn = value;
    ShowGraphic();
}

void Toggle::OnPointerClick(const PointerEventData& /*eventData*/) {
    if (interactable) isOn(!m_isOn);
}

void Toggle::ShowGraphic() const {
    if (Graphic* mark = graphic.get()) mark->enabled(m_isOn);
}

}  // namespace Platform
