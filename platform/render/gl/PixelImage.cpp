/*
 * Reads single pixels of an RGBA image held in memory and writes whole images out as PNG files.
 */
#include "platform/render/gl/PixelImage.hpp"

#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstring>

namespace zibu::rt {

glm::u8vec4 PixelImage::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return glm::u8vec4(0);
    // y counts from the last stored row: with height 4, y 0 reads row 3.
    const std::size_t i = (static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)) *
                          4u;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

bool writePng(const std::filesystem::path& path, const PixelImage& image, std::string* error) {
    // The size check keeps the PNG writer from reading past the end of the buffer.
    if (image.empty() || image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4u) {
        if (error) *error = "no picture to write";
        return false;
    }
    // Cleared so that an error left by some earlier call is not reported as the reason.
    errno = 0;
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        if (error)
            *error =
                "cannot write " + path.string() + (errno ? std::string(": ") + std::strerror(errno) : "");
        return false;
    }
    return true;
}

}  // namespace zibu::rt
