#pragma once
#include <cstdint>
#include <filesystem>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace zibu::rt {

// An RGBA picture read back from a frame: rows from the top (as PNG files are).
struct PixelImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
    // The pixel at x, y in screen pixels with the origin at the bottom left, as the game's screen
    // points are; (0, 0, 0, 0) outside.
    glm::u8vec4 at(int x, int y) const;
};

// Writes a PNG; false (with a reason) when it cannot.
bool writePng(const std::filesystem::path& path, const PixelImage& image, std::string* error = nullptr);

}  // namespace zibu::rt
