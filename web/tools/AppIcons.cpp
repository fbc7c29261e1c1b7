// Writes the page's home-screen icons and its web app manifest, at build time:
//
//   node --no-experimental-fetch app-icons.js OUTPUT_DIR
//
// icon-192.png and icon-512.png are the app icon (content/AppIcon) at those sizes, and
// manifest.webmanifest names the game, asks for a full-screen portrait window and takes its
// colours from the icon's background, so a launcher's splash screen, its window bar and the icon
// match. Built with emscripten for node, with the game's own library, so the icon is painted by
// the very code the game is built from.
#include "content/AppIcon.h"
#include "platform/core/Log.h"
#include "platform/math/Color32.h"

#include <nlohmann/json.hpp>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int32_t kSizes[] = {192, 512};

std::string Hex(Platform::Color colour) {
    const Platform::Color32 c = Platform::Color32::FromColor(colour);
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

std::string IconName(int32_t size) { return "icon-" + std::to_string(size) + ".png"; }

// The icon as an RGB PNG (it is opaque everywhere), top row first as PNG has it.
bool WriteIcon(const std::string& folder, int32_t size) {
    const auto icon = Cupidora::Content::AppIcon::Create(size);
    if (!icon) return false;
    std::vector<uint8_t> rgb(static_cast<size_t>(size) * static_cast<size_t>(size) * 3);
    size_t at = 0;
    for (int32_t y = size - 1; y >= 0; --y) {
        for (int32_t x = 0; x < size; ++x) {
            const Platform::Color32 p = icon->GetPixel(x, y);
            rgb[at++] = p.r;
            rgb[at++] = p.g;
            rgb[at++] = p.b;
        }
    }
    const std::string path = folder + "/" + IconName(size);
    stbi_write_png_compression_level = 9;
    if (stbi_write_png(path.c_str(), size, size, 3, rgb.data(), size * 3) == 0) {
        Platform::Log::Error("app-icons: cannot write " + path);
        return false;
    }
    return true;
}

bool WriteManifest(const std::string& folder) {
    using Cupidora::Content::AppIcon;
    nlohmann::ordered_json icons = nlohmann::ordered_json::array();
    // One image serves both purposes: it is a full square whose picture stays in the safe circle.
    for (const char* purpose : {"any", "maskable"}) {
        for (const int32_t size : kSizes) {
            icons.push_back({{"src", IconName(size)},
                             {"sizes", std::to_string(size) + "x" + std::to_string(size)},
                             {"type", "image/png"},
                             {"purpose", purpose}});
        }
    }
    const nlohmann::ordered_json manifest = {
        {"id", "./"},
        {"name", "Cupidora"},
        {"short_name", "Cupidora"},
        {"description", "Find the one suitor who shares all three of her hobbies before the clock runs out."},
        {"lang", "en"},
        {"start_url", "./"},
        {"scope", "./"},
        {"display", "fullscreen"},
        {"orientation", "portrait"},
        {"theme_color", Hex(AppIcon::kBackground)},
        {"background_color", Hex(AppIcon::kBackground)},
        {"icons", icons},
    };
    const std::string path = folder + "/manifest.webmanifest";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << manifest.dump(2) << '\n';
    out.close();
    if (!out) {
        Platform::Log::Error("app-icons: cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        Platform::Log::Error("usage: app-icons OUTPUT_DIR");
        return 2;
    }
    const std::string folder = argv[1];
    bool written = true;
    for (const int32_t size : kSizes) written = WriteIcon(folder, size) && written;
    written = WriteManifest(folder) && written;
    return written ? 0 : 1;
}
