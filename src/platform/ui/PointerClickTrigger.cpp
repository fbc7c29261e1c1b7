#include "platform/ui/PointerClickTrigger.h"

namespace Platform {

void PointerClickTrigger::OnPointerClick(const PointerEventData& /*eventData*/) {
    // A listener may add another; call the ones that stood when the click came.
    const size_t count = m_listeners.size();
    for (size_t i = 0; i < count; ++i) {
        if (m_listeners[i]) m_listeners[i]();
    }
}

}  // namespace Platform
