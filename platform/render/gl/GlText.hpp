#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <glm/vec2.hpp>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/render/gl/FontFaces.hpp"
#include "platform/render/gl/GlProgram.hpp"
#include "platform/render/gl/TextLayout.hpp"

namespace zibu::rt::gl {

// Draws laid-out text from glyph atlases: glyphs are rasterised at the exact pixel size they are shown
// at (crisp at any window size) and packed into pages as they are first needed.
class GlText {
  public:
    explicit GlText(FontFaces& faces) : faces_(faces) {}
    ~GlText();
    GlText(const GlText&) = delete;
    GlText& operator=(const GlText&) = delete;

    bool init(std::string& error);
    // Glyph quads of one atlas page, in target pixels.
    struct Batch {
        GLuint page = 0;
        std::vector<float> vertices;  // x, y, u, v, r, g, b, a
    };
    // The glyph quads of a layout, appended to `out` a page at a time; the atlas takes the glyphs it
    // lacks. alpha multiplies every glyph's colour (a greyed control's caption). They stay good to
    // draw until the atlas starts afresh (generation() changes).
    void build(const TextLayout& layout, float alpha, std::vector<Batch>& out);
    void drawBatches(const Batch* batches, std::size_t count, glm::vec2 viewport);
    std::uint64_t generation() const { return generation_; }
    std::size_t pages() const { return pages_.size(); }

  private:
    struct Slot {
        int page = -1;  // -1: nothing to draw
        glm::vec2 uv0{0.0f}, uv1{0.0f};
        int width = 0, height = 0, left = 0, top = 0;
    };
    const Slot& slot(FontStyle style, int pixelSize, char32_t codepoint);
    void addPage();
    void reset();

    static constexpr int kPageSize = 1024;
    static constexpr std::size_t kMaxPages = 6;
    FontFaces& faces_;
    GlProgram program_;
    GLuint vao_ = 0, vbo_ = 0;
    std::vector<GLuint> pages_;
    int penX_ = 0, penY_ = 0, rowHeight_ = 0;  // shelf packing in the last page
    std::map<std::tuple<int, int, char32_t>, Slot> slots_;
    std::vector<std::vector<float>> batches_;
    std::uint64_t generation_ = 0;
};

}  // namespace zibu::rt::gl
