#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/render/Pictures.hpp"
#include "platform/render/gl/GlProgram.hpp"
#include "platform/render/gl/GlResources.hpp"
#include "platform/render/gl/GlText.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/ui/Widgets.hpp"

namespace zibu::rt::gl {

// Draws every shown canvas of the active scene and the survivors over the frame, in the order the
// interface's hit test sees them (what is hit first is drawn last, on top).
class UiDrawer {
  public:
    UiDrawer(FontFaces& faces, GlPictures& pictures) : pictures_(pictures), text_(faces), faces_(faces) {}
    ~UiDrawer();
    UiDrawer(const UiDrawer&) = delete;
    UiDrawer& operator=(const UiDrawer&) = delete;

    bool init(std::string& error);
    // Into the bound framebuffer of width x height pixels; the engine's screen is stretched onto it.
    void draw(Engine& engine, int width, int height);
    // What draw would draw, kept to be drawn by drawRecorded, with a signature of everything that
    // decides its pixels: two records of the same signature draw the same.
    void record(Engine& engine, int width, int height);
    std::uint64_t signature() const { return signature_; }
    // The last record, whole or only inside the given rectangles (pixels x0, y0, x1, y1 from the
    // bottom left, which may overlap: each pixel is drawn once).
    void drawRecorded();
    void drawRecorded(const std::vector<glm::ivec4>& within);

    // The shape variants used from a watch on are noted; letting go deletes the others, to be built
    // again if asked for (a software renderer holds about a megabyte for each). How many went.
    void watchPrograms();
    int letGoOfUnwatchedPrograms();

  private:
    struct Frame {
        glm::vec2 viewport{1.0f};
        glm::vec2 toTarget{1.0f};  // target pixels per engine screen pixel
        float scale = 1.0f;        // target pixels per canvas unit of the canvas being drawn
    };
    struct ShapeDraw {
        UIRect rect;
        SpriteShape shape = SpriteShape::None;
        glm::vec4 color{1.0f};
        int style = 0;
        float soft = 1.0f;                         // edge width in pixels
        glm::vec4 clip{-1e9f, -1e9f, 1e9f, 1e9f};  // x0, y0, x1, y1
        GLuint texture = 0;
    };
    void walk(Engine& engine, SceneObject& obj, const Frame& f, float dim);
    void drawImage(SceneObject& obj, const Image& img, const UIRect& r, const Frame& f);
    void drawSlider(const Slider& s, const Image* track, const UIRect& r, const Frame& f);
    void drawText(const Text& t, const UIRect& r, const Frame& f, float dim);
    void shadow(const UIRect& r, SpriteShape shape, float radius, glm::vec2 offset, float soft, float alpha,
                const Frame& f);
    void shape(const ShapeDraw& d, float radius, const Frame& f);

    GlPictures& pictures_;
    GlText text_;
    FontFaces& faces_;
    // The program with one shape, style and texturing built in, made on first use; the general one
    // if it cannot be built.
    GlProgram& shapeProgram(const ShapeDraw& d);

    GlProgram program_;
    struct Variant {
        GlProgram program;
        bool built = false, failed = false;
        bool used = false;  // since the last watch
    };
    static constexpr int kShapes = 8, kStyles = 5;
    Variant variants_[kShapes * 2 * 2];  // by shape, toy button or not, textured
    GLuint vao_ = 0, vbo_ = 0;

    // One quad of a shape with its program's uniforms, or a text's glyph batches.
    struct Op {
        GlProgram* program = nullptr;  // null: a text
        glm::vec4 quad{0.0f}, rect{0.0f}, color{0.0f}, clip{0.0f};
        float radius = 0.0f, soft = 0.0f, scale = 0.0f;
        int shape = 0, style = 0;
        GLuint texture = 0;
        std::size_t firstBatch = 0, batches = 0;
        glm::vec4 bounds{0.0f};  // pixels x0, y0, x1, y1 it may touch
    };
    void drawOp(const Op& op);
    void beginDrawing();
    std::vector<Op> ops_;
    std::vector<GlText::Batch> batches_;
    std::vector<glm::ivec4> pieces_, cut_, left_;
    glm::vec2 viewport_{1.0f};
    std::uint64_t signature_ = 0;
};

}  // namespace zibu::rt::gl
