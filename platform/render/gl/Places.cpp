/*
 * Cuts overlapping pixel rectangles into disjoint ones, and draws a program over a list of
 * rectangles as one batch of triangles. The two halves are independent: draw does not remove
 * overlaps, so a caller that blends passes its list through disjointUnion first. The GL objects
 * are made at the first draw with something to cover, and their buffer is refilled by each later
 * one.
 */
#include "platform/render/gl/Places.hpp"

#include <algorithm>
#include <glm/vec2.hpp>

namespace zibu::rt::gl {

// Sweeps bands between neighbouring y edges. {0,0,4,4} and {2,2,6,6} give edges 0, 2, 4, 6 and so
// {0,0,4,2}, {0,2,6,4}, {2,4,6,6}.
std::vector<glm::ivec4> disjointUnion(const std::vector<glm::ivec4>& rects) {
    std::vector<int> edges;
    for (const glm::ivec4& r : rects)
        if (r.z > r.x && r.w > r.y) edges.insert(edges.end(), {r.y, r.w});
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<glm::ivec4> out;
    std::vector<std::size_t> open, stillOpen;  // out's rectangles reaching the band below
    std::vector<glm::ivec2> spans, merged;
    for (std::size_t b = 0; b + 1 < edges.size(); ++b) {
        const int y0 = edges[b], y1 = edges[b + 1];
        spans.clear();
        // Every usable y edge bounds a band, so a rectangle covers a band wholly or not at all.
        for (const glm::ivec4& r : rects)
            if (r.z > r.x && r.y <= y0 && r.w >= y1) spans.emplace_back(r.x, r.z);
        std::sort(spans.begin(), spans.end(), [](glm::ivec2 a, glm::ivec2 c) { return a.x < c.x; });
        merged.clear();
        // Needs the sort by left end. Touching spans join too: 0..2 and 2..5 become 0..5.
        for (const glm::ivec2 s : spans) {
            if (!merged.empty() && s.x <= merged.back().y)
                merged.back().y = std::max(merged.back().y, s.y);
            else
                merged.push_back(s);
        }
        stillOpen.clear();
        for (const glm::ivec2 s : merged) {
            const auto same = std::find_if(open.begin(), open.end(), [&](std::size_t i) {
                return out[i].x == s.x && out[i].z == s.y && out[i].w == y0;
            });
            if (same != open.end()) {
                out[*same].w = y1;
                stillOpen.push_back(*same);
            } else {
                out.push_back({s.x, y0, s.y, y1});
                stillOpen.push_back(out.size() - 1);
            }
        }
        // A band without spans leaves open empty, so nothing is joined across a gap.
        open.swap(stillOpen);
    }
    return out;
}

Places::~Places() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

const char* Places::vertexShader() {
    return R"(#version 330 core
layout(location = 0) in vec2 aPixel;
uniform vec2 uViewport;
// At the far plane, so that under a LEQUAL depth test only what nothing drew over is covered.
void main() { gl_Position = vec4(aPixel / uViewport * 2.0 - 1.0, 1.0, 1.0); }
)";
}

void Places::draw(GlProgram& p, const std::vector<glm::ivec4>& places, int width, int height) {
    vertices_.clear();
    for (const glm::ivec4& r : places) {
        if (r.z <= r.x || r.w <= r.y) continue;
        const float x0 = static_cast<float>(r.x), y0 = static_cast<float>(r.y), x1 = static_cast<float>(r.z),
                    y1 = static_cast<float>(r.w);
        // Two triangles, counter-clockwise with y upwards, so back-face culling keeps them.
        vertices_.insert(vertices_.end(), {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
    }
    if (vertices_.empty()) return;
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_STREAM_DRAW);
    p.set("uViewport", glm::vec2(static_cast<float>(width), static_cast<float>(height)));
    // Must match uViewport, or positions would not land on their own pixels.
    glViewport(0, 0, width, height);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size() / 2));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
}

}  // namespace zibu::rt::gl
