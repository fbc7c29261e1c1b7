/*
 * Keeps a label's text and its hash in step: setting equal text returns early, while a change
 * stores the text, rehashes it and then traces it.
 */
#include "platform/ui/TextLabel.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Trace.h"
#include "platform/ui/FontLibrary.h"

namespace Platform {

TextLabel::TextLabel() : m_textHash(FontLibrary::HashText(m_text)) { raycastTarget = false; }

void TextLabel::text(std::string value) {
    if (value == m_text) return;
    m_text = std::move(value);
    m_textHash = FontLibrary::HashText(m_text);
    Trace::Emit("label", {{"object", gameObject().name()}, {"text", m_text}});
}

}  // namespace Platform
