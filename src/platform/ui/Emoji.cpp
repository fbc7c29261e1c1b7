#include "platform/ui/Emoji.h"

#include "platform/core/Log.h"
#include "platform/core/Utf8.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <unordered_map>

namespace Platform {
namespace {

constexpr int32_t kPlaceholderSize = 128;
constexpr float kPlaceholderCornerRadius = 24.0f;

struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// Variation selectors, the zero-width joiner and skin-tone modifiers only change the look of the
// code point before them.
bool IsModifier(char32_t cp) {
    return cp == 0x200D || (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0x1F3FB && cp <= 0x1F3FF);
}

class EmojiFont {
public:
    EmojiFont() = default;
    EmojiFont(const EmojiFont&) = delete;
    EmojiFont& operator=(const EmojiFont&) = delete;
    ~EmojiFont() { Unload(); }

    std::string pathOverride;
    std::unordered_map<std::string, std::shared_ptr<Sprite>, TextHash, std::equal_to<>> cache;
    std::shared_ptr<Sprite> placeholder;

    // Grows whenever the face is closed: a texture painted later checks that its face is still open.
    [[nodiscard]] uint64_t generation() const { return m_generation; }

    void Unload() {
        if (m_face != nullptr) FT_Done_Face(m_face);
        if (m_ft != nullptr) FT_Done_FreeType(m_ft);
        m_face = nullptr;
        m_ft = nullptr;
        m_opened = false;
        ++m_generation;
        cache.clear();
    }

    std::string Path() const {
        if (!pathOverride.empty()) return pathOverride;
        if (const char* env = std::getenv("CUPIDORA_FONT_DIR"); env != nullptr && *env != '\0') {
            const std::filesystem::path candidate = std::filesystem::path(env) / Emoji::kFontFile;
            std::error_code ec;
            if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
        }
        return Emoji::kDefaultFontPath;
    }

    FT_Face Face() {
        if (m_opened) return m_face;
        m_opened = true;
        const std::string path = Path();
        if (FT_Init_FreeType(&m_ft) != 0) {
            m_ft = nullptr;
            Log::Warning("FreeType could not start; emoji are drawn as grey squares");
            return nullptr;
        }
        if (FT_New_Face(m_ft, path.c_str(), 0, &m_face) != 0) {
            m_face = nullptr;
            Log::Warning("The emoji font '" + path +
                         "' could not be opened; emoji are drawn as grey squares");
            return nullptr;
        }
        // A colour bitmap font has fixed strikes only; the first is the one Noto ships (109 px).
        if (FT_HAS_FIXED_SIZES(m_face) && FT_Select_Size(m_face, 0) != 0) {
            Log::Warning("The emoji font '" + path + "' has no usable size; emoji are drawn as grey squares");
            FT_Done_Face(m_face);
            m_face = nullptr;
        } else if (!FT_HAS_FIXED_SIZES(m_face)) {
            FT_Set_Pixel_Sizes(m_face, 0, kPlaceholderSize);
        }
        return m_face;
    }

private:
    FT_Library m_ft = nullptr;
    FT_Face m_face = nullptr;
    bool m_opened = false;
    uint64_t m_generation = 0;
};

EmojiFont& Font() {
    static EmojiFont font;
    return font;
}

std::shared_ptr<Sprite> MakePlaceholder() {
    auto texture = Texture::Create("EmojiPlaceholder", kPlaceholderSize, kPlaceholderSize);
    std::vector<Color32> pixels(static_cast<size_t>(kPlaceholderSize * kPlaceholderSize));
    const float half = static_cast<float>(kPlaceholderSize) * 0.5f;
    const float inner = half - kPlaceholderCornerRadius;
    for (int32_t y = 0; y < kPlaceholderSize; ++y) {
        for (int32_t x = 0; x < kPlaceholderSize; ++x) {
            // Distance outside the square shrunk by the radius gives the rounded corners; a pixel
            // of soft edge keeps them smooth.
            const float dx = std::max(std::abs(static_cast<float>(x) + 0.5f - half) - inner, 0.0f);
            const float dy = std::max(std::abs(static_cast<float>(y) + 0.5f - half) - inner, 0.0f);
            const float outside = std::sqrt(dx * dx + dy * dy) - kPlaceholderCornerRadius;
            const float alpha = std::clamp(0.5f - outside, 0.0f, 1.0f);
            pixels[static_cast<size_t>(y * kPlaceholderSize + x)] =
                Color32{150, 150, 150, static_cast<uint8_t>(std::lround(alpha * 255.0f))};
        }
    }
    texture->SetPixels(std::move(pixels));
    auto sprite = Sprite::Create(texture, Rect(0, 0, kPlaceholderSize, kPlaceholderSize), {0.5f, 0.5f},
                                 static_cast<float>(kPlaceholderSize));
    sprite->name("EmojiPlaceholder");
    return sprite;
}

char32_t FirstCodepoint(std::string_view utf8) {
    for (size_t pos = 0; pos < utf8.size();) {
        const char32_t cp = Utf8::Next(utf8, pos);
        if (!IsModifier(cp)) return cp;
    }
    return 0;
}

// Straight alpha from premultiplied: most of an emoji's texels are fully opaque or empty, and
// those need no division.
uint8_t Unpremultiply(int c, int a) {
    if (a == 255) return static_cast<uint8_t>(c);
    if (a == 0) return 0;
    return static_cast<uint8_t>(std::min(255, (c * 255 + a / 2) / a));
}

// The glyph's pixels. Noto's bitmaps are premultiplied BGRA, rows top-down; textures are straight
// RGBA, rows bottom-up. Empty when the glyph cannot be loaded or is not `width` x `height`.
std::vector<Color32> GlyphPixels(FT_Face face, FT_UInt index, int32_t width, int32_t height) {
    if (FT_Load_Glyph(face, index, FT_LOAD_COLOR) != 0) return {};
    if (face->glyph->format != FT_GLYPH_FORMAT_BITMAP &&
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
        return {};
    }
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    if (static_cast<int32_t>(bitmap.width) != width || static_cast<int32_t>(bitmap.rows) != height) return {};
    std::vector<Color32> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int32_t row = 0; row < height; ++row) {
        const unsigned char* src = bitmap.pitch >= 0 ? bitmap.buffer + row * bitmap.pitch
                                                     : bitmap.buffer + (height - 1 - row) * (-bitmap.pitch);
        Color32* dst = pixels.data() + static_cast<size_t>(height - 1 - row) * static_cast<size_t>(width);
        for (int32_t x = 0; x < width; ++x) {
            if (bitmap.pixel_mode == FT_PIXEL_MODE_BGRA) {
                const unsigned char* p = src + x * 4;
                const int a = p[3];
                dst[x] = Color32{Unpremultiply(p[2], a), Unpremultiply(p[1], a), Unpremultiply(p[0], a),
                                 static_cast<uint8_t>(a)};
            } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                dst[x] = Color32{255, 255, 255, src[x]};
            }
        }
    }
    return pixels;
}

// The sprite of a glyph the font has. Only its size is read now (for a colour font, from the
// bitmap's header): the pixels are decoded when the texture is first read, so a scene that makes
// its icons up front does not decode the ones its first frames never show.
std::shared_ptr<Sprite> Render(FT_Face face, uint64_t generation, std::string_view utf8) {
    const char32_t cp = FirstCodepoint(utf8);
    if (cp == 0) return nullptr;
    const FT_UInt index = FT_Get_Char_Index(face, cp);
    if (index == 0) return nullptr;
    const FT_Int32 sizeOnly = FT_HAS_COLOR(face) ? FT_LOAD_COLOR | FT_LOAD_BITMAP_METRICS_ONLY : FT_LOAD_DEFAULT;
    if (FT_Load_Glyph(face, index, sizeOnly) != 0) return nullptr;
    // An outline font's size is known once rendered, which is then done now.
    if (face->glyph->format != FT_GLYPH_FORMAT_BITMAP &&
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
        return nullptr;
    }
    const auto width = static_cast<int32_t>(face->glyph->bitmap.width);
    const auto height = static_cast<int32_t>(face->glyph->bitmap.rows);
    if (width <= 0 || height <= 0 || width > Texture::kMaxSize || height > Texture::kMaxSize) return nullptr;
    const std::string name = "Emoji:" + std::string(utf8);
    auto texture = Texture::CreatePainted(name, width, height, [generation, index, width, height, name] {
        // The face is the one the size came from unless the font was changed since.
        EmojiFont& font = Font();
        FT_Face now = font.generation() == generation ? font.Face() : nullptr;
        std::vector<Color32> pixels = now != nullptr ? GlyphPixels(now, index, width, height) : std::vector<Color32>{};
        if (pixels.empty()) {
            Log::Warning("The emoji font could not draw '" + name + "'; it is left empty");
            pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), Color32{});
        }
        return pixels;
    });
    texture->wrapMode(TextureWrapMode::Clamp);
    // About one world unit wide, whatever the strike's size.
    auto sprite = Sprite::Create(texture, Rect(0, 0, static_cast<float>(width), static_cast<float>(height)),
                                 {0.5f, 0.5f}, static_cast<float>(width));
    if (sprite) sprite->name(std::string(utf8));
    return sprite;
}

}  // namespace

std::shared_ptr<Platform::Sprite> Emoji::Sprite(std::string_view utf8) {
    EmojiFont& font = Font();
    if (auto it = font.cache.find(utf8); it != font.cache.end()) return it->second;
    std::shared_ptr<Platform::Sprite> sprite;
    if (FT_Face face = font.Face()) sprite = Render(face, font.generation(), utf8);
    if (!sprite) sprite = Placeholder();
    font.cache.emplace(std::string(utf8), sprite);
    return sprite;
}

std::shared_ptr<Platform::Sprite> Emoji::Placeholder() {
    EmojiFont& font = Font();
    if (!font.placeholder) font.placeholder = MakePlaceholder();
    return font.placeholder;
}

std::string Emoji::FontPath() { return Font().Path(); }

void Emoji::SetFontPath(std::string path) {
    EmojiFont& font = Font();
    font.Unload();
    font.pathOverride = std::move(path);
}

}  // namespace Platform
