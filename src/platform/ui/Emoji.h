#pragma once

#include "platform/render/Sprite.h"

#include <memory>
#include <string>
#include <string_view>

namespace Platform {

// Colour emoji as sprites, from Noto Color Emoji through FreeType, found at run time. Each sprite
// is about one world unit wide and cached per text. A sequence (variation selector, ZWJ, skin
// tone) draws its first code point's glyph, since single glyphs for sequences need text shaping.
// Without the font, or for a character it lacks, the sprite is a grey rounded square: never null.
class Emoji {
public:
    Emoji() = delete;

    static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    static constexpr const char* kFontFile = "NotoColorEmoji.ttf";

    [[nodiscard]] static std::shared_ptr<Platform::Sprite> Sprite(std::string_view utf8);
    // The grey rounded square used when an emoji cannot be drawn.
    [[nodiscard]] static std::shared_ptr<Platform::Sprite> Placeholder();

    // The font file: the one set here, else kFontFile in $CUPIDORA_FONT_DIR, else kDefaultFontPath.
    [[nodiscard]] static std::string FontPath();
    // Overrides the font file (empty goes back to the default) and drops the cached sprites.
    static void SetFontPath(std::string path);
};

}  // namespace Platform
