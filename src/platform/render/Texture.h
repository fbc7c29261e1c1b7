#pragma once

#include "platform/math/Color.h"
#include "platform/math/Color32.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

enum class FilterMode : int32_t { Point = 0, Bilinear = 1 };
enum class TextureWrapMode : int32_t { Repeat = 0, Clamp = 1 };
// RGBA32: four bytes a texel. R8: one byte a texel, drawn as white with that byte as its alpha
// (glyph coverage); read and written through the alpha of a Color32.
enum class TextureFormat : int32_t { RGBA32 = 0, R8 = 1 };

// A 2D RGBA8 image, or a single-channel one (CreateR8). Textures are assets shared by every renderer and material that uses them, so
// they are held by std::shared_ptr rather than owned by a scene object. Pixel (0, 0) is the bottom
// left, rows run upward. A texture may carry no pixels at all and only name itself (content that
// a backend resolves, placeholders in tests); then it keeps its size and the pixel calls refuse.
class Texture {
public:
    // Width and height are clamped to 0..kMaxSize with an error.
    static constexpr int32_t kMaxSize = 8192;

    // A texture of transparent black pixels.
    [[nodiscard]] static std::shared_ptr<Texture> Create(std::string name, int32_t width, int32_t height);
    // A texture of that size that holds no pixels.
    [[nodiscard]] static std::shared_ptr<Texture> CreateWithoutPixels(std::string name, int32_t width,
                                                                      int32_t height);

    // A texture whose pixels (width x height of them) `paint` makes the first time anything reads or
    // writes them: content that the first frames may never show is then not painted before them.
    // It counts as holding pixels from the start.
    [[nodiscard]] static std::shared_ptr<Texture> CreatePainted(std::string name, int32_t width, int32_t height,
                                                                std::function<std::vector<Color32>()> paint);

    // A single-channel texture of zero texels.
    [[nodiscard]] static std::shared_ptr<Texture> CreateR8(std::string name, int32_t width, int32_t height);

    Texture(std::string name, int32_t width, int32_t height, bool withPixels);

    // Rows of a texture that changed after a given revision: `whole` when all of it must be taken
    // again (new pixels, filter or wrap mode), else rows [begin, end), empty when nothing changed.
    struct Changes {
        bool whole = false;
        int32_t begin = 0;
        int32_t end = 0;
    };

    [[nodiscard]] const std::string& name() const { return m_name; }
    void name(std::string value) { m_name = std::move(value); }
    [[nodiscard]] int32_t width() const { return m_width; }
    [[nodiscard]] int32_t height() const { return m_height; }
    [[nodiscard]] TextureFormat format() const { return m_format; }
    // Makes a painted texture's pixels now, if they are not made yet: a texture put on a material
    // is about to be drawn, and is painted then rather than in a frame that draws it.
    void Paint() const {
        if (m_painter != nullptr) PaintNow();
    }
    [[nodiscard]] bool hasPixels() const { return m_painter != nullptr || !m_pixels.empty() || !m_r8.empty(); }
    // Row by row from the bottom; empty for a texture without pixels and for an R8 one.
    [[nodiscard]] const std::vector<Color32>& pixels() const {
        if (m_painter != nullptr) PaintNow();
        return m_pixels;
    }
    // An R8 texture's texels, row by row from the bottom; empty for any other.
    [[nodiscard]] const std::vector<uint8_t>& r8() const { return m_r8; }
    // Row `y` of an R8 texture to write into (width bytes), or nullptr (with an error) outside it or
    // on another format. Like SetPixel, an edit shows once Apply is called.
    [[nodiscard]] uint8_t* R8Row(int32_t y);

    [[nodiscard]] FilterMode filterMode() const { return m_filterMode; }
    void filterMode(FilterMode value);
    [[nodiscard]] TextureWrapMode wrapMode() const { return m_wrapMode; }
    void wrapMode(TextureWrapMode value);

    // Grows by one whenever something a renderer uploads changes (pixels through SetPixels or
    // Apply, filter or wrap mode); a renderer re-uploads when it differs from what it last saw.
    [[nodiscard]] uint64_t revision() const { return m_revision; }

    // Out of bounds, or on a texture without pixels: an error and nothing changes.
    // Like an edit on the CPU copy, it shows once Apply is called.
    void SetPixel(int32_t x, int32_t y, Color32 color);
    void SetPixel(int32_t x, int32_t y, Color color) { SetPixel(x, y, Color32::FromColor(color)); }
    // Out of bounds, or without pixels: an error and transparent black.
    [[nodiscard]] Color32 GetPixel(int32_t x, int32_t y) const;
    // Replaces every pixel; the count must be width × height, else an error and nothing changes.
    // Also gives a texture without pixels its pixels.
    void SetPixels(std::vector<Color32> pixels);
    // Publishes the SetPixel edits to renderers.
    void Apply();
    // Publishes edits that touched rows [rowBegin, rowEnd) only, so a renderer may take just those.
    void Apply(int32_t rowBegin, int32_t rowEnd);
    // What changed since a renderer took the texture at `revision`.
    [[nodiscard]] Changes ChangesSince(uint64_t revision) const;

private:
    [[nodiscard]] bool InBounds(int32_t x, int32_t y, const char* what) const;
    void PaintNow() const;

    std::string m_name;
    int32_t m_width = 0;
    int32_t m_height = 0;
    // Mutable for a painted texture, whose pixels are made on first reading.
    mutable std::vector<Color32> m_pixels;
    mutable std::function<std::vector<Color32>()> m_painter;
    std::vector<uint8_t> m_r8;
    TextureFormat m_format = TextureFormat::RGBA32;
    FilterMode m_filterMode = FilterMode::Bilinear;
    TextureWrapMode m_wrapMode = TextureWrapMode::Repeat;
    uint64_t m_revision = 1;
    // The last revision that changed the whole texture; the rows every later edit touched, and
    // those of the latest edit alone.
    uint64_t m_wholeRevision = 1;
    int32_t m_rowsBegin = 0;
    int32_t m_rowsEnd = 0;
    int32_t m_lastBegin = 0;
    int32_t m_lastEnd = 0;
};

}  // namespace Platform
