#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zibu::rt {

// Interface shapes the backend draws from their outline at any size, so they stay crisp and keep
// their corners round whatever the rectangle's proportions.
enum class SpriteShape { None, Button, Panel, Bar, Circle, Star, Moon, Heart };

// The shape a sprite name stands for; None for a pattern picture or an unknown name.
SpriteShape spriteShape(std::string_view name);
// Corner radius of a rounded shape of that pixel size, at an interface scale (pixels per canvas unit).
float shapeCornerRadius(SpriteShape shape, glm::vec2 size, float scale);
// Signed distance from a point (relative to the rectangle's centre) to the shape that fills a
// rectangle of half size `half`: negative inside. Same units as the point.
float shapeDistance(SpriteShape shape, glm::vec2 p, glm::vec2 half, float cornerRadius);

// Straight-alpha RGBA, rows from the bottom up (as GL textures are).
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

// Every name a picture is made for: the interface shapes, soft dots and the material patterns
// ("rayas" stripes, "lunares" polka dots, "cuadros" checks, "blanco" plain white, "carretera" a
// street across v: paving, kerbs, asphalt with its lane lines).
const std::vector<std::string>& pictureNames();
bool isPicture(std::string_view name);
// The picture of a name at size x size pixels (8..2048); nothing for an unknown name.
std::optional<Picture> makePicture(std::string_view name, int size = 256);

}  // namespace zibu::rt
