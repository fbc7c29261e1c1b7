#include "platform/render/Texture.h"

#include "platform/core/Log.h"

namespace Platform {
namespace {

int32_t CheckedSize(int32_t value, const std::string& name, const char* what) {
    if (value >= 0 && value <= Texture::kMaxSize) return value;
    Log::Error("Texture '" + name + "': " + what + " " + std::to_string(value) + " is outside 0 to " +
               std::to_string(Texture::kMaxSize));
    return value < 0 ? 0 : Texture::kMaxSize;
}

}  // namespace

std::shared_ptr<Texture> Texture::Create(std::string name, int32_t width, int32_t height) {
    return std::make_shared<Texture>(std::move(name), width, height, true);
}

std::shared_ptr<Texture> Texture::CreateWithoutPixels(std::string name, int32_t width, int32_t height) {
    return std::make_shared<Texture>(std::move(name), width, height, false);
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
    ++m_revision;
}

void Texture::wrapMode(TextureWrapMode value) {
    if (value == m_wrapMode) return;
    m_wrapMode = value;
    ++m_revision;
}

bool Texture::InBounds(int32_t x, int32_t y, const char* what) const {
    if (m_pixels.empty()) {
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
    m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)] = color;
}

Color32 Texture::GetPixel(int32_t x, int32_t y) const {
    if (!InBounds(x, y, "GetPixel")) return {};
    return m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)];
}

void Texture::SetPixels(std::vector<Color32> pixels) {
    const size_t expected = static_cast<size_t>(m_width) * static_cast<size_t>(m_height);
    if (pixels.size() != expected) {
        Log::Error("SetPixels on texture '" + m_name + "' got " + std::to_string(pixels.size()) +
                   " pixels, it needs " + std::to_string(expected));
        return;
    }
    m_pixels = std::move(pixels);
    ++m_revision;
}

}  // namespace Platform
