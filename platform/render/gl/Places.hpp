#pragma once
#include <epoxy/gl.h>

#include <glm/vec4.hpp>
#include <vector>

#include "platform/render/gl/GlProgram.hpp"

namespace zibu::rt::gl {

// The union of rectangles (pixels x0, y0, x1, y1; empty ones ignored) as rectangles that do not
// overlap: bands of rows, joined where the same spans go on.
std::vector<glm::ivec4> disjointUnion(const std::vector<glm::ivec4>& rects);

// Draws a program over some rectangles of the bound framebuffer in one call: a software renderer
// pays for each draw or blit besides its pixels, and for overlapping pixels twice.
class Places {
  public:
    Places() = default;
    ~Places();
    Places(const Places&) = delete;
    Places& operator=(const Places&) = delete;

    // The vertex shader of programs drawn over places: pixel positions in, uViewport the target's size;
    // the places lie at the far plane.
    static const char* vertexShader();
    // The rectangles' pixels through p (already in use), over a target of width x height.
    void draw(GlProgram& p, const std::vector<glm::ivec4>& places, int width, int height);

  private:
    GLuint vao_ = 0, vbo_ = 0;
    std::vector<float> vertices_;
};

}  // namespace zibu::rt::gl
