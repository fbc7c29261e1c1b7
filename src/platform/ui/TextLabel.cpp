#include "platform/ui/TextLabel.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Trace.h"

namespace Platform {

void TextLabel::text(std::string value) {
    if (value == m_text) return;
    m_text = std::move(value);
    Trace::Emit("label", {{"object", gameObject().name()}, {"text", m_text}});
}

}  // namespace Platform
