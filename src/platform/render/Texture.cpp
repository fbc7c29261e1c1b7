/*
 * Keeps a texture's CPU pixels and tracks what changed in them for renderers to upload. Pixels
 * live in one of two arrays, chosen by the format, or wait in a painter that runs on first access.
 * SetPixel and R8Row edits stay unannounced until Apply raises the revision, while SetPixels and
 * the mode setters call Apply themselves. A renderer passes the revision it last took to
 * ChangesSince and learns which rows to take again.
 */
#include "platform/render/Texture.h"

#include "platform/core/Log.h"

#include <algorithm>

namespace Platform {
namespace {

int32_t CheckedSize(int32_t value, const std::string& name, const char* what) {
    if (value >= 0 && value <= Texture::kMaxSize) return value;
    Log::Error("Texture '" + name + "': " + what + " " + std::to_string(value) + " is outside 0 to " +
               std::to_string(Texture::kMaxSize));
    // Out-of-range sizes go to the nearest limit: -5 becomes 0, 9000 becomes 8192.
    return value < 0 ? 0 : Texture::kMaxSize;
}

}  // namespace

std::shared_ptr<Texture> Texture::Create(std::string name, int32_t width, int32_t height) {
    return std::make_shared<Texture>(std::move(name), width, height, true);
}

std::shared_ptr<Texture> Texture::CreateWithoutPixels(std::string name, int32_t width, int32_t height) {
    return std::make_shared<Texture>(std::move(name), width, height, false);
}

std::shared_ptr<Texture> Texture::CreatePainted(std::string name, int32_t width, int32_t height,
                                                std::function<std::vector<Color32>()> paint) {
    auto texture = CreateWithoutPixels(std::move(name), width, height);
    // Tests the clamped size, not the arguments. A texture with a zero side or a null painter
    // stays without pixels.
    if (texture->m_width > 0 && texture->m_height > 0 && paint != nullptr) texture->m_painter = std::move(paint);
    return texture;
}

void Texture::PaintNow() const {
    // The painter is taken out before it runs, so a painter that reads this texture does not start
    // itself again. A moved-from std::function has an unspecified state, hence the explicit null
    // after it.
    const std::function<std::vector<Color32>()> paint = std::move(m_painter);
    m_painter = nullptr;
    std::vector<Color32> pixels = paint();
    const size_t expected = static_cast<size_t>(m_width) * static_cast<size_t>(m_height);
    if (pixels.size() != expected) {
        Log::Error("The painter of texture '" + m_name + "' made " + std::to_string(pixels.size()) +
                   " pixels, it needs " + std::to_string(expected));
        // A wrong count is replaced by blank pixels of the right count, so the index arithmetic in
        // GetPixel and SetPixel stays within the array.
        pixels.assign(expected, Color32{});
    }
    m_pixels = std::move(pixels);
}

std::shared_ptr<Texture> Texture::CreateR8(std::string name, int32_t width, int32_t height) {
    auto texture = std::make_shared<Texture>(std::move(name), width, height, false);
    texture->m_format = TextureFormat::R8;
    // Uses the members, which hold the clamped size, rather than the arguments.
    texture->m_r8.assign(static_cast<size_t>(texture->m_width) * static_cast<size_t>(texture->m_height), 0);
    return texture;
}

Texture::Texture(std::string name, int32_t width, int32_t height, bool withPixels)
    : m_name(std::move(name)),
      m_width(CheckedSize(width, m_name, "width")),
      m_height(CheckedSize(height, m_name, "height")) {
    if (withPixels) m_pixels.assign(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), Color32{});
}

void Texture::filterMode(FilterMode value) {
    if (value == m_filterMode) return;
    m_filterMode = value;
    Apply();
}

void Texture::wrapMode(TextureWrapMode value) {
    if (value == m_wrapMode) return;
    m_wrapMode = value;
    Apply();
}

void Texture::Apply() {
    ++m_revision;
    m_wholeRevision = m_revision;
    // The pending row range starts afresh, because anyone older than this revision takes the whole
    // texture anyway.
    m_rowsBegin = m_rowsEnd = 0;
}

void Texture::Apply(int32_t rowBegin, int32_t rowEnd) {
    rowBegin = std::clamp(rowBegin, 0, m_height);
    // Clamping from rowBegin upward turns a reversed range into an empty one.
    rowEnd = std::clamp(rowEnd, rowBegin, m_height);
    ++m_revision;
    // Grows one range to span the edits since the last whole change, including untouched rows
    // between them: [2, 4) and then [10, 12) give [2, 12).
    if (m_rowsEnd > m_rowsBegin) {
        m_rowsBegin = std::min(m_rowsBegin, rowBegin);
        m_rowsEnd = std::max(m_rowsEnd, rowEnd);
    } else {
        m_rowsBegin = rowBegin;
        m_rowsEnd = rowEnd;
    }
    m_lastBegin = rowBegin;
    m_lastEnd = rowEnd;
}

Texture::Changes Texture::ChangesSince(uint64_t revision) const {
    if (revision >= m_revision) return {};
    // The first revision is 1, so a renderer that starts from 0 gets the whole texture.
    if (revision < m_wholeRevision) return {true, 0, m_height};
    // One revision behind needs just the latest edit. If revision 2 touched [2, 4) and revision 3
    // touched [10, 12), asking from 2 gives [10, 12) and asking from 1 gives [2, 12).
    if (revision + 1 == m_revision) return {false, m_lastBegin, m_lastEnd};
    return {false, m_rowsBegin, m_rowsEnd};
}

uint8_t* Texture::R8Row(int32_t y) {
    if (m_format != TextureFormat::R8 || y < 0 || y >= m_height || m_r8.empty()) {
        Log::Error("R8Row " + std::to_string(y) + " on texture '" + m_name + "', which has no such row");
        return nullptr;
    }
    return m_r8.data() + static_cast<size_t>(y) * static_cast<size_t>(m_width);
}

bool Texture::InBounds(int32_t x, int32_t y, const char* what) const {
    // A waiting painter counts as pixels here, so callers paint only after this check and a
    // refused call never runs the painter.
    if (!hasPixels()) {
        Log::Error(std::string(what) + " on texture '" + m_name + "', which holds no pixels");
        return false;
    }
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        Log::Error(std::string(what) + " at (" + std::to_string(x) + ", " + std::to_string(y) +
                   ") is outside texture '" + m_name + "' of " + std::to_string(m_width) + " x " +
                   std::to_string(m_height));
        return false;
    }
    return true;
}

void Texture::SetPixel(int32_t x, int32_t y, Color32 color) {
    if (!InBounds(x, y, "SetPixel")) return;
    // Painting has to come before the write: until then m_pixels has no element to index, and a
    // later paint would replace the edit.
    if (m_painter != nullptr) PaintNow();
    const size_t at = static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x);
    if (m_format == TextureFormat::R8) {
        // Only alpha is kept; GetPixel returns it with white.
        m_r8[at] = color.a;
        return;
    }
    m_pixels[at] = color;
}

Color32 Texture::GetPixel(int32_t x, int32_t y) const {
    if (!InBounds(x, y, "GetPixel")) return {};
    if (m_painter != nullptr) PaintNow();
    if (m_format == TextureFormat::R8) {
        return {255, 255, 255, m_r8[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)]};
    }
    return m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)];
}

void Texture::SetPixels(std::vector<Color32> pixels) {
    if (m_format == TextureFormat::R8) {
        Log::Error("SetPixels on texture '" + m_name + "', which holds one channel; write its rows instead");
        return;
    }
    const size_t expected = static_cast<size_t>(m_width) * static_cast<size_t>(m_height);
    if (pixels.size() != expected) {
        Log::Error("SetPixels on texture '" + m_name + "' got " + std::to_string(pixels.size()) +
                   " pixels, it needs " + std::to_string(expected));
        return;
    }
    // A painter that has not run is dropped, or its result would later overwrite these pixels.
    m_painter = nullptr;
    m_pixels = std::move(pixels);
    Apply();
}

}  // namespace Platform
