#pragma once

#include "platform/math/Color32.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

// Writes RGBA8 images as PNG files.
class PngWriter {
public:
    // `pixels` run row by row from the bottom (GL's read-back order); the file runs from the top
    // as PNG viewers expect. False, with an error naming the file, when the size does not match
    // the pixels or the file cannot be written whole (a full disk); a partly written file is
    // removed.
    static bool Write(const std::string& path, int32_t width, int32_t height,
                      const std::vector<Color32>& pixels);
};

}  // namespace Platform
