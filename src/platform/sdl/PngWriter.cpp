#include "platform/sdl/PngWriter.h"

#include "platform/core/Log.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace Platform {
namespace {

// Where the encoder's bytes go, and the first error the file reported (0 while none has).
struct PngFile {
    std::FILE* file = nullptr;
    int error = 0;
};

void WritePngBytes(void* context, void* data, int size) {
    auto* out = static_cast<PngFile*>(context);
    if (out->error != 0 || size <= 0) return;
    errno = 0;
    if (std::fwrite(data, 1, static_cast<size_t>(size), out->file) != static_cast<size_t>(size)) {
        out->error = errno != 0 ? errno : EIO;
    }
}

// Flushes and closes the file, keeping the first error.
void Finish(PngFile& out) {
    errno = 0;
    if (std::fflush(out.file) != 0 && out.error == 0) out.error = errno != 0 ? errno : EIO;
    errno = 0;
    if (std::fclose(out.file) != 0 && out.error == 0) out.error = errno != 0 ? errno : EIO;
    out.file = nullptr;
}

}  // namespace

bool PngWriter::Write(const std::string& path, int32_t width, int32_t height,
                      const std::vector<Color32>& pixels) {
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
        Log::Error("Screenshot '" + path + "': the image has no pixels to write");
        return false;
    }
    PngFile out;
    out.file = std::fopen(path.c_str(), "wb");
    if (out.file == nullptr) {
        Log::Error("Screenshot '" + path + "' could not be written: " + std::strerror(errno));
        return false;
    }
    // Only a file of our own making is removed after a failure, never a device such as /dev/full.
    struct stat info {};
    const bool regular = ::fstat(fileno(out.file), &info) == 0 && S_ISREG(info.st_mode);
    // The flip writes the last row (the top of the picture) first, without a copy.
    stbi_flip_vertically_on_write(1);
    const bool encoded =
        stbi_write_png_to_func(WritePngBytes, &out, width, height, 4, pixels.data(), width * 4) != 0;
    stbi_flip_vertically_on_write(0);
    Finish(out);
    if (!encoded || out.error != 0) {
        // A short file (a full disk) is no picture: nothing is left to pass for one.
        if (regular) std::remove(path.c_str());
        Log::Error("Screenshot '" + path + "' could not be written: " +
                   (out.error != 0 ? std::strerror(out.error) : "the image could not be encoded"));
        return false;
    }
    return true;
}

}  // namespace Platform
