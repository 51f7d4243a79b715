/*
 * Turns laid-out text into textured quads and draws them, keeping rasterised glyphs in one-channel
 * textures of 1024 by 1024. build looks up the placed glyphs through slot, which on a miss copies
 * the coverage into the last page, and groups the quads by page so that drawBatches needs one draw
 * call a batch. init must have succeeded before drawBatches, and the GL context must be current,
 * for the destructor too. Batches hold page texture names, so those kept from before a change of
 * generation() have to be built again.
 */
#include "platform/render/gl/GlText.hpp"

#include <cstdint>

#include "platform/render/gl/GlShaders.hpp"

namespace zibu::rt::gl {

namespace {
// With a buffer bound to GL_ARRAY_BUFFER, GL reads the pointer argument of glVertexAttribPointer
// as a byte offset into that buffer.
void* offsetOf(std::size_t bytes) {
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(bytes));
}
}  // namespace

GlText::~GlText() {
    reset();
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool GlText::init(std::string& error) {
    if (!program_.build("text", shaders::kTextVertex, shaders::kTextFragment, error)) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Position starts at float 0, atlas coordinates at 2 and colour at 4; build writes its
    // vertices in this order, so both change together.
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, offsetOf(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, offsetOf(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, offsetOf(4 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

// Deletes the page textures, so batches built earlier name textures that are gone; build raises
// generation_ along with it to tell their holders.
void GlText::reset() {
    for (GLuint t : pages_) glDeleteTextures(1, &t);
    pages_.clear();
    slots_.clear();
    penX_ = penY_ = rowHeight_ = 0;
}

void GlText::addPage() {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // The page starts at zero coverage, so the padding around glyphs, which is not written later,
    // stays clear.
    std::vector<std::uint8_t> zero(static_cast<std::size_t>(kPageSize) * kPageSize, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kPageSize, kPageSize, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
    // Glyph quads sit on whole pixels at their own size, so samples land on texel centres.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    pages_.push_back(t);
    penX_ = penY_ = rowHeight_ = 0;
}

// The reference stays good while more glyphs are added, since a std::map does not move its
// entries; reset ends it.
const GlText::Slot& GlText::slot(FontStyle style, int pixelSize, char32_t codepoint) {
    const auto key = std::make_tuple(static_cast<int>(style), pixelSize, codepoint);
    auto it = slots_.find(key);
    if (it != slots_.end()) return it->second;
    const Glyph& g = faces_.glyph(style, pixelSize, codepoint);
    Slot s;
    const int pad = 1;
    // A glyph with no pixels, or one too big for a page with its padding, keeps page -1 and is
    // skipped by build.
    if (g.present && g.width > 0 && g.height > 0 && g.width + pad * 2 <= kPageSize &&
        g.height + pad * 2 <= kPageSize) {
        if (pages_.empty()) addPage();
        // One texel of padding on each side keeps linear filtering off the neighbours. A glyph of
        // 10 by 14 takes a cell of 12 by 16; with penX_ at 1015, 1027 passes 1024 and a new row
        // starts.
        if (penX_ + g.width + pad * 2 > kPageSize) {
            penX_ = 0;
            penY_ += rowHeight_;
            rowHeight_ = 0;
        }
        if (penY_ + g.height + pad * 2 > kPageSize) addPage();
        const int x = penX_ + pad, y = penY_ + pad;
        glBindTexture(GL_TEXTURE_2D, pages_.back());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, g.width, g.height, GL_RED, GL_UNSIGNED_BYTE,
                        g.coverage.data());
        penX_ += g.width + pad * 2;
        rowHeight_ = std::max(rowHeight_, g.height + pad * 2);
        s.page = static_cast<int>(pages_.size()) - 1;
        // Coverage rows go top down, so v grows downwards on screen.
        s.uv0 = glm::vec2(x, y) / static_cast<float>(kPageSize);
        s.uv1 = glm::vec2(x + g.width, y + g.height) / static_cast<float>(kPageSize);
        s.width = g.width;
        s.height = g.height;
        s.left = g.left;
        s.top = g.top;
    }
    // Glyphs with nothing to draw are stored too, so a space is not asked of the faces again.
    return slots_.emplace(key, s).first->second;
}

void GlText::build(const TextLayout& layout, float alpha, std::vector<Batch>& out) {
    // The limit is checked only here, before any quad is made: a page deleted halfway would leave
    // quads of this layout without their texture. One layout may thus go past kMaxPages, and the
    // next call clears up.
    if (layout.glyphs.empty()) return;
    // Many sizes over a long session (a window resized again and again): start the atlas afresh.
    if (pages_.size() >= kMaxPages) {
        reset();
        faces_.clearCache();
        ++generation_;
    }
    for (auto& b : batches_) b.clear();
    batches_.resize(std::max(batches_.size(), pages_.size() + 4));
    for (const PlacedGlyph& pg : layout.glyphs) {
        const Slot& s = slot(pg.style, pg.pixelSize, pg.codepoint);
        if (s.page < 0) continue;
        if (static_cast<std::size_t>(s.page) >= batches_.size())
            batches_.resize(static_cast<std::size_t>(s.page) + 1);
        const float x0 = pg.x + static_cast<float>(s.left), x1 = x0 + static_cast<float>(s.width);
        // y grows upwards: with pg.y 100, top 12 and height 15 the quad spans 97 to 112, and the
        // first coverage row (uv0.y) lies along 112.
        const float y1 = pg.y + static_cast<float>(s.top), y0 = y1 - static_cast<float>(s.height);
        const glm::vec4 c{pg.color.r, pg.color.g, pg.color.b, pg.color.a * alpha};
        const float quad[6][4] = {{x0, y0, s.uv0.x, s.uv1.y}, {x1, y0, s.uv1.x, s.uv1.y},
                                  {x1, y1, s.uv1.x, s.uv0.y}, {x0, y0, s.uv0.x, s.uv1.y},
                                  {x1, y1, s.uv1.x, s.uv0.y}, {x0, y1, s.uv0.x, s.uv0.y}};
        auto& b = batches_[static_cast<std::size_t>(s.page)];
        for (const auto& v : quad) b.insert(b.end(), {v[0], v[1], v[2], v[3], c.r, c.g, c.b, c.a});
    }
    for (std::size_t p = 0; p < batches_.size() && p < pages_.size(); ++p) {
        if (batches_[p].empty()) continue;
        out.push_back({pages_[p], batches_[p]});
    }
}

void GlText::drawBatches(const Batch* batches, std::size_t count, glm::vec2 viewport) {
    if (count == 0) return;
    program_.use();
    program_.set("uViewport", viewport);
    program_.set("uAtlas", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    for (std::size_t i = 0; i < count; ++i) {
        const Batch& b = batches[i];
        glBindTexture(GL_TEXTURE_2D, b.page);
        // Storage is specified anew for each batch, so the driver need not wait for the previous
        // draw to finish with the old contents.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.vertices.size() * sizeof(float)),
                     b.vertices.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(b.vertices.size() / 8));
    }
    glBindVertexArray(0);
}

}  // namespace zibu::rt::gl
