#include "platform/sdl/PngWriter.h"

#include "platform/core/Log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace Platform {

bool PngWriter::Write(const std::string& path, int32_t width, int32_t height,
                      const std::vector<Color32>& pixels) {
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
        Log::Error("Screenshot '" + path + "': the image has no pixels to write");
        return false;
    }
    // The flip writes the last row (the top of the picture) first, without a copy.
    stbi_flip_vertically_on_write(1);
    const bool written = stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4) != 0;
    stbi_flip_vertically_on_write(0);
    if (!written) {
        Log::Error("Screenshot '" + path + "' could not be written");
        return false;
    }
    return true;
}

}  // namespace Platform
