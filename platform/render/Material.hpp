#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <string>

namespace zibu::rt {

// How a surface looks. Colours are as a painter picks them (sRGB); the renderer lights them in
// linear space. The main picture is a name the drawing backend resolves to a procedural picture;
// an unknown or empty name is plain colour.
struct Material {
    // Float parameters the renderer reads; others are kept for the game.
    static constexpr const char* kSmoothness = "_Smoothness";  // 0 matte .. 1 glossy highlight; 0.25
    static constexpr const char* kRim = "_Rim";                // strength of the rim light; 1
    static constexpr const char* kUnlit = "_Unlit";            // 1: colour as is, no lighting; 0

    glm::vec4 color{1.0f};
    std::string mainTexture;
    glm::vec2 mainTextureOffset{0.0f};
    glm::vec2 mainTextureScale{1.0f};  // tiling
    bool transparent = false;          // blended with color.a, drawn after the opaque surfaces
    glm::vec3 emission{0.0f};          // added light, sRGB

    // Throws std::invalid_argument for a value that is not a number.
    void setFloat(const std::string& name, float value);
    float getFloat(const std::string& name, float fallback = 0.0f) const;
    bool hasFloat(const std::string& name) const { return floats_.count(name) != 0; }
    const std::map<std::string, float>& floats() const { return floats_; }

  private:
    std::map<std::string, float> floats_;
};

}  // namespace zibu::rt
