/*
 * Records the UI of a frame as a flat list of operations and replays it into the bound
 * framebuffer, whole or only inside given rectangles. Recording walks the canvases back to front
 * and turns images, sliders and texts into entries of ops_, with the vertices of texts in
 * batches_; replaying reads both, so they belong together until the next recording. Recording also
 * leaves a hash of the whole list in signature_, by which two recordings can be compared without
 * drawing. Coordinates are target pixels with y upwards, and init must have succeeded before
 * anything is recorded.
 */
#include "platform/render/gl/UiDrawer.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/SpriteFrames.hpp"
#include "platform/render/gl/GlShaders.hpp"
#include "platform/runtime/Scene.hpp"
#include "platform/runtime/SceneObject.hpp"
#include "platform/ui/UISystem.hpp"

namespace zibu::rt::gl {

namespace {

constexpr glm::vec4 kShadowInk{0.22f, 0.12f, 0.26f, 1.0f};  // shadows are a warm plum, never grey
constexpr glm::vec4 kSliderFill{1.0f, 0.62f, 0.30f, 1.0f};  // the filled part of a slider
constexpr glm::vec4 kSliderTrack{0.30f, 0.25f, 0.35f, 0.35f};

// Moves the colour three quarters of the way to its brightness, then darkens and thins it: opaque
// red becomes about (0.44, 0.21, 0.21) at alpha 0.6.
glm::vec4 greyed(glm::vec4 c) {
    const float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    return {glm::mix(glm::vec3(c), glm::vec3(l), 0.75f) * 0.92f, c.a * 0.6f};
}

UIRect toTarget(const UIRect& r, glm::vec2 k) {
    return {r.x * k.x, r.y * k.y, r.w * k.x, r.h * k.y};
}

// FNV-1a over 32-bit words.
struct Hash {
    std::uint64_t h = 1469598103934665603ull;
    void add(std::uint32_t w) { h = (h ^ w) * 1099511628211ull; }
    void add(std::uint64_t w) {
        add(static_cast<std::uint32_t>(w));
        add(static_cast<std::uint32_t>(w >> 32));
    }
    void add(int v) { add(static_cast<std::uint32_t>(v)); }
    // Hashes the bits of the float, not a rounded value, so the smallest movement changes the
    // result.
    void add(float v) {
        std::uint32_t w;
        std::memcpy(&w, &v, sizeof w);
        add(w);
    }
    void add(glm::vec4 v) {
        for (int i = 0; i < 4; ++i) add(v[i]);
    }
};

// The parts of a that b does not cover, appended to out.
void subtract(const glm::ivec4& a, const glm::ivec4& b, std::vector<glm::ivec4>& out) {
    if (b.x >= a.z || b.z <= a.x || b.y >= a.w || b.w <= a.y) {
        out.push_back(a);
        return;
    }
    const int y0 = std::max(a.y, b.y), y1 = std::min(a.w, b.w);
    // Full-width strips below and above the overlap, then the pieces left and right of it, so that
    // the parts never overlap: 4,4,6,6 cut from 0,0,10,10 leaves areas of 40, 40, 8 and 8.
    if (a.y < y0) out.push_back({a.x, a.y, a.z, y0});
    if (y1 < a.w) out.push_back({a.x, y1, a.z, a.w});
    if (a.x < b.x) out.push_back({a.x, y0, b.x, y1});
    if (b.z < a.z) out.push_back({b.z, y0, a.z, y1});
}

// Strict comparisons: boxes that merely share an edge do not touch.
bool touches(const glm::vec4& b, const glm::ivec4& r) {
    return b.z > static_cast<float>(r.x) && b.x < static_cast<float>(r.z) && b.w > static_cast<float>(r.y) &&
           b.y < static_cast<float>(r.w);
}

}  // namespace

// The GL context has to be current here, as for the other calls.
UiDrawer::~UiDrawer() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool UiDrawer::init(std::string& error) {
    if (!program_.build("shape", shaders::kShapeVertex, shaders::kShapeFragment, error)) return false;
    if (!text_.init(error)) return false;
    // One unit square as a triangle strip serves all the shapes; drawOp passes the place of each
    // in uQuad.
    const float corners[] = {0, 0, 1, 0, 0, 1, 1, 1};
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
    return true;
}

void UiDrawer::draw(Engine& engine, int width, int height) {
    record(engine, width, height);
    drawRecorded();
}

// Builds ops_ and batches_ anew and hashes them; the size given here is the viewport that later
// replays use.
void UiDrawer::record(Engine& engine, int width, int height) {
    viewport_ = {static_cast<float>(width), static_cast<float>(height)};
    // The glyph atlas starting afresh part way leaves the texts before without their pages: then
    // once more, from the fresh atlas.
    for (int pass = 0; pass < 2; ++pass) {
        ops_.clear();
        batches_.clear();
        // A screen without area leaves the list empty, which also avoids dividing by zero below.
        if (engine.screenWidth() <= 0 || engine.screenHeight() <= 0) break;
        const std::uint64_t generation = text_.generation();
        // The hit test's order, front first: higher sorting order, then the active scene before the
        // survivors, then scene order. Drawn back to front.
        std::vector<std::pair<const Canvas*, SceneObject*>> canvases;
        auto collect = [&](const Scene& s) {
            s.forEachObject([&](SceneObject& o) {
                if (o.destroyed() || !o.activeInHierarchy()) return;
                if (auto* c = o.getComponent<Canvas>(); c && c->enabled()) canvases.emplace_back(c, &o);
            });
        };
        if (engine.activeScene()) collect(*engine.activeScene());
        collect(engine.persistentScene());
        // The sort must be stable to keep the collected order among equals. With A (active scene,
        // order 0), B (order 5) and C (persistent, order 0) it gives B, A, C, and the reverse walk
        // draws C, A, B.
        std::stable_sort(canvases.begin(), canvases.end(), [](const auto& a, const auto& b) {
            return a.first->sortingOrder > b.first->sortingOrder;
        });

        Frame f;
        f.viewport = viewport_;
        // The layout is in screen pixels while the target may have another size: a 960 x 540
        // target for a 1920 x 1080 screen gives 0.5 on both axes.
        f.toTarget = {f.viewport.x / static_cast<float>(engine.screenWidth()),
                      f.viewport.y / static_cast<float>(engine.screenHeight())};
        for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
            Frame cf = f;
            // Pixels of the target per canvas unit. Lengths such as font sizes and corner radii
            // have one scale, taken from the vertical ratio, even if the two axes differ.
            cf.scale = it->first->scaleFor(engine.screenWidth(), engine.screenHeight()) * f.toTarget.y;
            walk(engine, *it->second, cf, 1.0f);
        }
        // A second pass is kept whatever the atlas did, so the loop ends.
        if (text_.generation() == generation) break;
    }
    // Programs, uniforms, textures (and what they hold), glyphs and where they go.
    Hash h;
    h.add(width);
    h.add(height);
    // A texture may keep its id while its pixels change, so the ids hashed below would not be
    // enough.
    h.add(pictures_.changes());
    h.add(text_.generation());
    for (const Op& op : ops_) {
        // Minus one marks a text. The bounds are left out of the hash because they follow from the
        // quad or the vertices already in it.
        h.add(op.program ? static_cast<int>(op.program->id()) : -1);
        if (op.program) {
            for (const glm::vec4& v : {op.quad, op.rect, op.color, op.clip}) h.add(v);
            for (float v : {op.radius, op.soft, op.scale}) h.add(v);
            for (int v : {op.shape, op.style, static_cast<int>(op.texture)}) h.add(v);
            continue;
        }
        for (std::size_t b = op.firstBatch; b < op.firstBatch + op.batches; ++b) {
            h.add(static_cast<int>(batches_[b].page));
            // The count goes in before the values, so that the same vertices split differently
            // between batches hash differently.
            h.add(static_cast<int>(batches_[b].vertices.size()));
            for (float v : batches_[b].vertices) h.add(v);
        }
    }
    signature_ = h.h;
}

// Sets the state that the replay relies on; it is not put back afterwards.
void UiDrawer::beginDrawing() {
    glViewport(0, 0, static_cast<GLsizei>(viewport_.x), static_cast<GLsizei>(viewport_.y));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up properly: half-transparent ink over an
    // opaque pixel leaves 0.5 + 0.5 = 1, where the colour factors would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void UiDrawer::drawRecorded() {
    if (ops_.empty()) return;
    beginDrawing();
    for (const Op& op : ops_) drawOp(op);
}

// Replays only the operations reaching into the given rectangles, which may overlap each other, be
// empty or lie where nothing is drawn.
void UiDrawer::drawRecorded(const std::vector<glm::ivec4>& within) {
    if (ops_.empty() || within.empty()) return;
    // Only where something is drawn, split so that no pixel is blended twice.
    pieces_.clear();
    for (const glm::ivec4& r : within) {
        if (r.z <= r.x || r.w <= r.y ||
            std::none_of(ops_.begin(), ops_.end(), [&](const Op& op) { return touches(op.bounds, r); }))
            continue;
        // Only pieces of earlier rectangles are cut away; those of this one are already apart.
        // After 0,0,10,10, the rectangle 5,0,15,10 adds just 10,0,15,10.
        const std::size_t placed = pieces_.size();
        cut_.assign(1, r);
        for (std::size_t i = 0; i < placed && !cut_.empty(); ++i) {
            left_.clear();
            for (const glm::ivec4& c : cut_) subtract(c, pieces_[i], left_);
            cut_.swap(left_);
        }
        pieces_.insert(pieces_.end(), cut_.begin(), cut_.end());
    }
    if (pieces_.empty()) return;
    beginDrawing();
    glEnable(GL_SCISSOR_TEST);
    for (const glm::ivec4& r : pieces_) {
        glScissor(r.x, r.y, r.z - r.x, r.w - r.y);
        // The list order is kept within each piece, so what lies on top stays on top.
        for (const Op& op : ops_)
            if (touches(op.bounds, r)) drawOp(op);
    }
    glDisable(GL_SCISSOR_TEST);
}

// Sets every uniform each time, since shapes share programs and a program keeps the values of the
// shape before.
void UiDrawer::drawOp(const Op& op) {
    if (!op.program) {
        text_.drawBatches(batches_.data() + op.firstBatch, op.batches, viewport_);
        return;
    }
    GlProgram& p = *op.program;
    p.use();
    p.set("uViewport", viewport_);
    p.set("uQuad", op.quad);
    p.set("uRect", op.rect);
    p.set("uShape", op.shape);
    p.set("uRadius", op.radius);
    p.set("uColor", op.color);
    p.set("uSoft", op.soft);
    p.set("uClip", op.clip);
    p.set("uStyle", op.style);
    p.set("uScale", op.scale);
    p.set("uPicture", 0);
    p.set("uTextured", op.texture ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, op.texture);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
}

// Draws an object and then its children, which therefore lie over it. Its ancestors need no check:
// record takes canvases active in the hierarchy, and the walk stops at an inactive object.
void UiDrawer::walk(Engine& engine, SceneObject& obj, const Frame& f, float dim) {
    if (!obj.activeSelf() || obj.destroyed()) return;
    const UIRect r = toTarget(engine.subsystem<UISystem>().pixelRect(obj), f.toTarget);
    const Image* img = obj.getComponent<Image>();
    if (img && !img->enabled()) img = nullptr;
    // A slider takes over the object's image, using its colour for the track.
    if (const Slider* s = obj.getComponent<Slider>(); s && s->enabled()) {
        drawSlider(*s, img, r, f);
    } else if (img) {
        drawImage(obj, *img, r, f);
    }
    if (const Text* t = obj.getComponent<Text>(); t && t->enabled()) drawText(*t, r, f, dim);
    // The caption and icons of a control that cannot be used fade with it.
    if (const auto* sel = obj.getComponent<Selectable>(); sel && !sel->interactable) dim *= 0.55f;
    for (auto& ch : obj.children())
        if (!ch->getComponent<Canvas>()) walk(engine, *ch, f, dim);  // a nested canvas draws on its own
}

void UiDrawer::drawImage(SceneObject& obj, const Image& img, const UIRect& r, const Frame& f) {
    glm::vec4 color = img.color;
    if (const Button* b = obj.getComponent<Button>(); b && b->enabled()) {
        if (!b->interactable)
            color = greyed(color);
        else if (b->pressed)
            color = glm::vec4(glm::vec3(color) * 0.8f, color.a);
    }
    // Leaves before the shadow too, so an invisible image casts none.
    if (color.a <= 0.0f || r.w <= 0.0f || r.h <= 0.0f) return;
    const SpriteFrames* frames = obj.getComponent<SpriteFrames>();
    const std::string& sprite = frames && frames->enabled() ? frames->current() : img.sprite;

    ShapeDraw d;
    d.rect = r;
    d.shape = spriteShape(sprite);
    d.color = color;
    // A sprite name that stands for a built-in shape needs no picture.
    if (d.shape == SpriteShape::None) d.texture = pictures_.get(sprite);
    if (img.type == Image::Type::Filled) {
        const float fill = img.fillAmount();
        if (fill <= 0.0f) return;
        // A rounded fill keeps its round end: the shape is at least as long as it is thick, and
        // cut where the fill ends.
        if (img.fillHorizontal) {
            // For a bar of 200 x 40 filled to 0.1, the shape is 40 long and cut at 20. The inner
            // min keeps it within the full rectangle when that is narrower than it is high.
            d.rect.w = std::max(r.w * fill, std::min(r.h, r.w));
            d.clip.z = r.x + r.w * fill;
        } else {
            d.rect.h = std::max(r.h * fill, std::min(r.w, r.h));
            d.clip.w = r.y + r.h * fill;
        }
    }
    // Taken after the fill has changed the rectangle, so the corners fit the shape really drawn.
    const float radius = shapeCornerRadius(d.shape, {d.rect.w, d.rect.h}, f.scale);
    const Button* button = obj.getComponent<Button>();
    switch (d.shape) {
        case SpriteShape::Button: {
            // A pressed button has its shadow closer, 2 units below rather than 5, and so looks
            // pushed in. The shadow is recorded first to lie underneath, and fades with the
            // button's alpha.
            const bool down = button && button->pressed;
            shadow(d.rect, d.shape, radius, {0.0f, -(down ? 2.0f : 5.0f) * f.scale}, 4.0f * f.scale,
                   0.30f * color.a, f);
            d.style = 1;
            break;
        }
        case SpriteShape::Panel:
            shadow(d.rect, d.shape, radius, {0.0f, -8.0f * f.scale}, 18.0f * f.scale, 0.18f * color.a, f);
            d.style = 4;
            break;
        case SpriteShape::Bar:
            d.style = img.type == Image::Type::Filled ? 2 : 0;
            break;
        default:
            break;
    }
    shape(d, radius, f);
}

// Records, from back to front, the track, the filled part, the knob's shadow, the knob and the dot
// on it.
void UiDrawer::drawSlider(const Slider& s, const Image* track, const UIRect& r, const Frame& f) {
    if (r.w <= 0.0f || r.h <= 0.0f) return;
    const float span = s.maxValue - s.minValue;
    // A range without length counts as empty. A reversed one works, since both signs cancel: from
    // 10 to 0, the value 7 gives 0.3.
    const float t = span != 0.0f ? std::clamp((s.value() - s.minValue) / span, 0.0f, 1.0f) : 0.0f;
    const bool off = !s.interactable;
    auto tone = [&](glm::vec4 c) { return off ? greyed(c) : c; };

    const float thick = std::max(4.0f, r.h * 0.38f);
    const UIRect bar{r.x, r.y + (r.h - thick) * 0.5f, r.w, thick};
    ShapeDraw d;
    d.rect = bar;
    d.shape = SpriteShape::Bar;
    d.color = tone(track ? track->color : kSliderTrack);
    shape(d, thick * 0.5f, f);

    // The limit of 0.3 of the width also keeps the bounds of the clamp below in order, which
    // std::clamp requires.
    const float knob = std::min(r.h * 1.05f, r.w * 0.3f);
    // The knob stays inside the rectangle: at 200 x 40 it is 42 wide and its centre runs from 21
    // to 179, so it rests at the end for values of t under 0.105.
    const float cx = std::clamp(r.x + t * r.w, r.x + knob * 0.5f, r.x + r.w - knob * 0.5f);
    ShapeDraw fill = d;
    fill.color = tone(kSliderFill);
    fill.style = 2;
    // At least as long as thick, to keep the round end, and cut under the middle of the knob.
    fill.rect.w = std::max(thick, cx - r.x);
    fill.clip.z = cx;
    shape(fill, thick * 0.5f, f);

    const UIRect k{cx - knob * 0.5f, r.y + (r.h - knob) * 0.5f, knob, knob};
    shadow(k, SpriteShape::Circle, 0.0f, {0.0f, -2.5f * f.scale}, 4.0f * f.scale, 0.28f, f);
    ShapeDraw kd;
    kd.rect = k;
    kd.shape = SpriteShape::Circle;
    kd.color = tone({1.0f, 0.99f, 0.97f, 1.0f});
    kd.style = 3;
    shape(kd, 0.0f, f);
    // The dot is 0.36 of the knob's size; 0.32 is the margin that centres it, (1 - 0.36) / 2.
    kd.rect = {cx - knob * 0.18f, k.y + knob * 0.32f, knob * 0.36f, knob * 0.36f};
    kd.color = tone(kSliderFill);
    kd.style = 0;
    shape(kd, 0.0f, f);
}

void UiDrawer::drawText(const Text& t, const UIRect& r, const Frame& f, float dim) {
    if (t.text.empty() || t.color.a * dim <= 0.0f || !faces_.ok()) return;
    TextLayoutInput in;
    in.text = t.text;
    in.rich = t.rich;
    in.fontSize = t.fontSize;
    in.scale = f.scale;
    in.align = t.align;
    in.color = t.color;
    in.box = r;
    // Texts are noted as an index and a count, because batches_ can move in memory as later texts
    // are added.
    const std::size_t first = batches_.size();
    text_.build(layoutText(faces_, in), dim, batches_);
    // A text with nothing to show, such as one of spaces, makes no operation.
    if (batches_.size() == first) return;
    Op op;
    op.firstBatch = first;
    op.batches = batches_.size() - first;
    // Starts inside out so that the first vertex sets all four sides.
    op.bounds = {1e9f, 1e9f, -1e9f, -1e9f};
    for (std::size_t b = first; b < batches_.size(); ++b) {
        const std::vector<float>& v = batches_[b].vertices;
        // A vertex takes eight floats, with its position in the first two.
        for (std::size_t i = 0; i + 1 < v.size(); i += 8) {
            op.bounds.x = std::min(op.bounds.x, v[i]);
            op.bounds.y = std::min(op.bounds.y, v[i + 1]);
            op.bounds.z = std::max(op.bounds.z, v[i]);
            op.bounds.w = std::max(op.bounds.w, v[i + 1]);
        }
    }
    op.bounds += glm::vec4(-1.0f, -1.0f, 1.0f, 1.0f);  // what linear filtering may reach past a quad
    ops_.push_back(op);
}

// The same shape again, moved and blurred; callers record it before the shape it belongs to.
void UiDrawer::shadow(const UIRect& r, SpriteShape s, float radius, glm::vec2 offset, float soft, float alpha,
                      const Frame& f) {
    ShapeDraw d;
    d.rect = {r.x + offset.x, r.y + offset.y, r.w, r.h};
    d.shape = s;
    d.color = glm::vec4(glm::vec3(kShadowInk), alpha);
    d.soft = std::max(1.0f, soft);
    shape(d, radius, f);
}

// Use is noted when a shape is recorded, not when it is drawn, so a frame must be recorded between
// this call and letGoOfUnwatchedPrograms for its variants to stay.
void UiDrawer::watchPrograms() {
    for (Variant& v : variants_) v.used = false;
    program_.watch();
}

int UiDrawer::letGoOfUnwatchedPrograms() {
    int gone = 0;
    for (Variant& v : variants_)
        if (v.built && !v.used) {
            v.program.release();
            // With built cleared and failed still false, shapeProgram builds the variant again
            // when next asked.
            v.built = false;
            ++gone;
        }
    if (program_.letGoIfUnused()) ++gone;
    return gone;
}

// Picks a program with some of the switches built in, compiling it on first use. Shapes or styles
// out of range, and variants that fail to build, get the general program.
GlProgram& UiDrawer::shapeProgram(const ShapeDraw& d) {
    const int shape = static_cast<int>(d.shape), textured = d.texture ? 1 : 0;
    if (shape < 0 || shape >= kShapes || d.style < 0 || d.style >= kStyles) return program_;
    // The boxes share one program and the icons another; the toy button style is built apart.
    const int shapeKey =
        shape <= static_cast<int>(SpriteShape::Bar) ? 1 : static_cast<int>(SpriteShape::Circle);
    const int toy = d.style == 1 ? 1 : 0;
    // Four slots for each shape key: a box in the toy style without a picture is (1 * 2 + 1) * 2 +
    // 0 = 6.
    Variant& v = variants_[(shapeKey * 2 + toy) * 2 + textured];
    v.used = true;
    if (!v.built && !v.failed) {
        const std::string defines = "#define VARIANT 1\n#define SHAPE " + std::to_string(shapeKey) +
                                    "\n#define STYLE " + (toy ? "1" : "-1") + "\n#define TEXTURED " +
                                    std::to_string(textured) + "\n";
        std::string error;
        v.built = v.program.build("shape variant", shaders::kShapeVertex,
                                  shaders::withDefines(shaders::kShapeFragment, defines).c_str(), error);
        // Remembered, so that a failing build is not tried again for each shape of each frame.
        v.failed = !v.built;
    }
    return v.built ? v.program : program_;
}

// The end of the path for images, sliders and shadows: a rectangle and its look become one
// operation.
void UiDrawer::shape(const ShapeDraw& d, float radius, const Frame& f) {
    const float margin = d.soft + 2.0f;  // room for the soft edge outside the rectangle
    Op op;
    op.program = &shapeProgram(d);
    op.quad = {d.rect.x - margin, d.rect.y - margin, d.rect.w + 2 * margin, d.rect.h + 2 * margin};
    op.rect = {d.rect.x, d.rect.y, d.rect.w, d.rect.h};
    op.shape = static_cast<int>(d.shape);
    op.radius = radius;
    op.color = d.color;
    op.soft = d.soft;
    op.clip = d.clip;
    op.style = d.style;
    op.scale = f.scale;
    op.texture = d.texture;
    // One pixel wider than the quad. With a softness of 4, a 100 x 40 rectangle at 10,10 has the
    // quad 4,4 of size 112 x 52 and the bounds 3,3,117,57.
    op.bounds = {op.quad.x - 1.0f, op.quad.y - 1.0f, op.quad.x + op.quad.z + 1.0f,
                 op.quad.y + op.quad.w + 1.0f};
    ops_.push_back(op);
}

}  // namespace zibu::rt::gl
