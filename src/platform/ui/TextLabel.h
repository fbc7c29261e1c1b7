#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

#include <cstdint>
#include <string>

namespace Platform {

// A UI element that draws a line or a few lines of text in its rectangle. Every change of the
// text is traced, so tests and tools can follow what the player reads.
class TextLabel final : public Graphic {
public:
    // In canvas units.
    float fontSize = 32.0f;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    // Shrinks the text to fit its rectangle rather than overflowing it.
    bool bestFit = false;
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.0f};

    TextLabel();

    [[nodiscard]] const std::string& text() const { return m_text; }
    void text(std::string value);
    // FontLibrary::HashText of the text, worked out when the text changes.
    [[nodiscard]] size_t textHash() const { return m_textHash; }

private:
    std::string m_text;
    size_t m_textHash;
};

}  // namespace Platform
