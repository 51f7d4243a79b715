/*
 * Draws the built-in pictures from formulas, as grey RGBA squares of a requested size. makePicture
 * checks the size and name, then visits each texel: a name that is a shape goes through
 * shapeDistance, whose signed distance (negative inside) becomes a soft-edged alpha, while a
 * pattern name picks its own formula for grey or alpha. The shape functions take sizes and corner
 * radii in whatever unit the caller uses, as long as it is the same throughout.
 */
#include "platform/render/Pictures.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <stdexcept>

namespace zibu::rt {

namespace {

struct NamedShape {
    const char* name;
    SpriteShape shape;
};
constexpr NamedShape kShapes[] = {{"boton", SpriteShape::Button},  {"panel", SpriteShape::Panel},
                                  {"barra", SpriteShape::Bar},     {"circulo", SpriteShape::Circle},
                                  {"estrella", SpriteShape::Star}, {"luna", SpriteShape::Moon},
                                  {"corazon", SpriteShape::Heart}};
// Each name has its branch in makePicture except "blanco", which keeps the starting values: opaque
// white.
constexpr const char* kPatterns[] = {"suave", "rayas", "lunares", "cuadros", "blanco", "carretera"};

float dot2(glm::vec2 v) {
    return glm::dot(v, v);
}

// Measures to a box shrunk by r, then takes r off, which rounds the corners. With half (10, 5) and
// r 2, the point (10, 0) gives q = (2, -3) and 2 - 2 = 0, on the edge; the centre gives -3 - 2 =
// -5. r must not exceed the smaller half.
float roundBox(glm::vec2 p, glm::vec2 half, float r) {
    const glm::vec2 q = glm::abs(p) - half + glm::vec2(r);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// A five-pointed star pointing up, of outer radius r; inner points at rf times it.
float star5(glm::vec2 p, float r, float rf) {
    const glm::vec2 k1{0.809016994375f, -0.587785252292f};
    const glm::vec2 k2{-k1.x, k1.y};
    // These mirrorings fold the plane into one tenth of the star, so a single edge, from outer tip
    // to inner point, stands for all ten.
    p.x = std::abs(p.x);
    p -= 2.0f * std::max(glm::dot(k1, p), 0.0f) * k1;
    p -= 2.0f * std::max(glm::dot(k2, p), 0.0f) * k2;
    p.x = std::abs(p.x);
    p.y -= r;
    const glm::vec2 ba = rf * glm::vec2(-k1.y, k1.x) - glm::vec2(0.0f, 1.0f);
    // The tip is now the origin and `ba` runs along the edge, scaled by r; clamping to [0, r]
    // keeps the nearest point on the edge.
    const float h = std::clamp(glm::dot(p, ba) / glm::dot(ba, ba), 0.0f, r);
    const float s = p.y * ba.x - p.x * ba.y;
    return glm::length(p - ba * h) * (s > 0.0f ? 1.0f : -1.0f);
}

// A crescent: the disc of radius ra less the disc of radius rb at distance d along +x.
float moon(glm::vec2 p, float d, float ra, float rb) {
    p.y = std::abs(p.y);
    // (a, b) is where the two circles cross, the crescent's horn. With d 0.5, ra 0.88 and rb 0.72
    // it is (0.506, 0.72). d must not be zero.
    const float a = (ra * ra - rb * rb + d * d) / (2.0f * d);
    const float b = std::sqrt(std::max(ra * ra - a * a, 0.0f));
    // Points nearest to the horn measure to it; for the others, the larger of "outside the disc"
    // and "inside the bite" decides.
    if (d * (p.x * b - p.y * a) > d * d * std::max(b - p.y, 0.0f)) return glm::length(p - glm::vec2(a, b));
    return std::max(glm::length(p) - ra, -(glm::length(p - glm::vec2(d, 0.0f)) - rb));
}

// A heart with its tip at the origin, about 1.2 wide and 1.1 high.
float heart(glm::vec2 p) {
    p.x = std::abs(p.x);
    // Above the line x + y = 1 the outline is a lobe, an arc about (0.25, 0.75) of radius 0.354;
    // below it, the nearest of the notch at (0, 1) and the straight side x = y counts.
    if (p.y + p.x > 1.0f) return std::sqrt(dot2(p - glm::vec2(0.25f, 0.75f))) - std::sqrt(2.0f) / 4.0f;
    const float s = p.x - p.y;
    return std::sqrt(std::min(dot2(p - glm::vec2(0.0f, 1.0f)), dot2(p - 0.5f * std::max(p.x + p.y, 0.0f)))) *
           (s > 0.0f ? 1.0f : -1.0f);
}

// A street across v: paving stones, a kerb, asphalt with edge lines and a dashed middle line, a
// kerb and paving again; along u it repeats, one dash per picture.
float road(glm::vec2 uv, float px) {
    auto band = [&](float a, float b, float x) {  // 1 inside [a, b], soft by a texel
        return std::clamp((x - a) / px + 0.5f, 0.0f, 1.0f) * std::clamp((b - x) / px + 0.5f, 0.0f, 1.0f);
    };
    const float v = uv.y, u = uv.x;
    // A fine speckle of grit, the same wherever the picture is made.
    const float grit = std::fmod(
        std::sin(std::floor(u * 256.0f) * 12.9898f + std::floor(v * 256.0f) * 78.233f) * 43758.5453f, 1.0f);
    const bool paving = v < 0.1f || v > 0.9f;
    if (paving) {
        // Upright joints come every quarter of u, so four stones fit a picture and the pattern
        // still meets itself when repeated.
        const float joint =
            std::max(band(-0.01f, 0.012f, std::fmod(u, 0.25f)), band(0.038f, 0.046f, std::fmod(v, 0.1f)));
        return 0.86f - 0.22f * joint + 0.03f * std::abs(grit);
    }
    if (v < 0.13f || v > 0.87f) return 0.97f - 0.12f * std::max(band(0.1f, 0.11f, v), band(0.89f, 0.9f, v));
    float g = 0.34f + 0.05f * std::abs(grit);
    const float lines = std::max(band(0.16f, 0.175f, v), band(0.825f, 0.84f, v));
    // The dash fills half of u, from 0.1 to 0.6, so repeated pictures leave an equal gap between
    // dashes.
    const float dash = band(0.49f, 0.51f, v) * band(0.1f, 0.6f, u);
    return g + (0.96f - g) * std::max(lines, dash);
}

std::uint8_t byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// None answers both for a pattern and for an unknown name; isPicture tells them apart.
SpriteShape spriteShape(std::string_view name) {
    for (const NamedShape& s : kShapes)
        if (name == s.name) return s.shape;
    return SpriteShape::None;
}

// The radius is in the units of `size`; `scale` converts the fixed 6 and 36. At scale 1, a button
// 40 high gets 12.8, and one 10 high gets 5: the floor of 6 is cut to half its height.
float shapeCornerRadius(SpriteShape shape, glm::vec2 size, float scale) {
    const float shortest = std::max(0.0f, std::min(size.x, size.y));
    switch (shape) {
        case SpriteShape::Button:
            return std::min(shortest * 0.5f, std::max(shortest * 0.32f, 6.0f * scale));
        case SpriteShape::Panel:
            return std::min(shortest * 0.5f, 36.0f * scale);
        case SpriteShape::Bar:
            return shortest * 0.5f;
        default:
            return 0.0f;
    }
}

float shapeDistance(SpriteShape shape, glm::vec2 p, glm::vec2 half, float cornerRadius) {
    const float r = std::min(half.x, half.y);  // the fitted figures keep their proportions
    switch (shape) {
        case SpriteShape::None:
            return roundBox(p, half, 0.0f);
        case SpriteShape::Button:
        case SpriteShape::Panel:
        case SpriteShape::Bar:
            // Limits the radius again, as a caller may pass one larger than the box allows.
            return roundBox(p, half, std::min(cornerRadius, r));
        case SpriteShape::Circle:
            return glm::length(p) - r;
        case SpriteShape::Star: {
            // Centred on the star's own middle, rounded tips.
            const float outer = r * 0.98f;
            // Taking 0.11 off grows the star and rounds its tips. With the shift down by 0.08 it
            // reaches 0.84 - 0.08 + 0.11 = 0.87 of `outer` at the top, and about as far at the
            // bottom.
            return star5(p - glm::vec2(0.0f, -0.08f * outer), outer * 0.84f, 0.52f) - outer * 0.11f;
        }
        case SpriteShape::Moon:
            return moon(p + glm::vec2(r * 0.08f, 0.0f), r * 0.5f, r * 0.88f, r * 0.72f);
        case SpriteShape::Heart: {
            // The heart is 0.604 wide on each side, so 0.61 leaves a sliver of margin. The
            // distance is multiplied back by k to stay in the units of p.
            const float k = r / 0.61f;  // fit the heart's width
            return heart(p / k + glm::vec2(0.0f, 0.55f)) * k;
        }
    }
    return 1.0f;
}

const std::vector<std::string>& pictureNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const NamedShape& s : kShapes) n.emplace_back(s.name);
        for (const char* p : kPatterns) n.emplace_back(p);
        return n;
    }();
    return names;
}

bool isPicture(std::string_view name) {
    const auto& n = pictureNames();
    return std::find(n.begin(), n.end(), name) != n.end();
}

std::optional<Picture> makePicture(std::string_view name, int size) {
    // Tested before the name, so a bad size throws even for a name that would give nothing.
    if (size < 8 || size > 2048) throw std::invalid_argument("Picture size must be in [8, 2048]");
    if (!isPicture(name)) return std::nullopt;
    Picture pic;
    pic.width = pic.height = size;
    pic.rgba.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4u);
    const SpriteShape shape = spriteShape(name);
    const float px = 1.0f / static_cast<float>(size);  // one texel in picture units (the picture is 1 x 1)
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const glm::vec2 uv{(static_cast<float>(x) + 0.5f) * px, (static_cast<float>(y) + 0.5f) * px};
            float grey = 1.0f, alpha = 1.0f;
            if (shape != SpriteShape::None) {
                // One texel is left free on each side: the outermost texel centres lie at least
                // half a texel outside the shape, where alpha is 0, so the soft edge is not cut
                // off. The radii are reckoned for a picture 256 units wide, which keeps the look
                // the same at every size.
                const glm::vec2 half{0.5f - px};
                const float d = shapeDistance(shape, uv - glm::vec2(0.5f), half,
                                              shapeCornerRadius(shape, half * 2.0f, 1.0f / 256.0f));
                // Distance in texels becomes coverage: 0.5 on the outline, full from half a texel
                // inside.
                alpha = std::clamp(0.5f - d / px, 0.0f, 1.0f);
            } else if (name == "suave") {
                // Reaches 1 at the middle of each side, so the glow has faded out before the
                // border and the corners are clear.
                const float d = glm::length(uv - glm::vec2(0.5f)) * 2.0f;
                const float f = std::clamp(1.0f - d, 0.0f, 1.0f);
                alpha = f * f * (3.0f - 2.0f * f);
            } else if (name == "rayas") {
                // Four soft-edged bands across v, so they wrap round a body.
                const float s = std::sin(uv.y * 8.0f * 3.14159265f);
                grey = 1.0f - 0.2f * std::clamp(s * 6.0f + 0.5f, 0.0f, 1.0f);
            } else if (name == "lunares") {
                // Staggered dots on a 4 x 4 grid; every other row shifted by half a cell.
                glm::vec2 cell = uv * 4.0f;
                if (static_cast<int>(std::floor(cell.y)) % 2) cell.x += 0.5f;
                const glm::vec2 f = cell - glm::floor(cell) - glm::vec2(0.5f);
                // Divided by 4 to go from cells back to picture units, which the one-texel edge
                // below is measured in.
                const float d = (glm::length(f) - 0.22f) / 4.0f;
                grey = 1.0f - 0.3f * std::clamp(0.5f - d / px, 0.0f, 1.0f);
            } else if (name == "cuadros") {
                const int cx = static_cast<int>(uv.x * 4.0f), cy = static_cast<int>(uv.y * 4.0f);
                grey = (cx + cy) % 2 ? 0.75f : 1.0f;
            } else if (name == "carretera") {
                grey = road(uv, px);
            }
            std::uint8_t* o = &pic.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                                         static_cast<std::size_t>(x)) *
                                        4u];
            // Colour is not multiplied by alpha: a shape stays white even where it is clear, so
            // smoothing between texels brings no dark fringe.
            o[0] = o[1] = o[2] = byte(grey);
            o[3] = byte(alpha);
        }
    return pic;
}

}  // namespace zibu::rt
