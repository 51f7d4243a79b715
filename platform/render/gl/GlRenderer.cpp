#include "platform/render/gl/GlRenderer.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <glm/vec4.hpp>
#include <stdexcept>
#include <vector>

#include "platform/render/gl/GlProgram.hpp"
#include "platform/render/gl/GlResources.hpp"
#include "platform/render/gl/GlShaders.hpp"
#include "platform/render/gl/GlTarget.hpp"
#include "platform/render/gl/Places.hpp"
#include "platform/render/gl/SceneDrawer.hpp"
#include "platform/render/gl/UiDrawer.hpp"

namespace zibu::rt::gl {

namespace {

// Colour buffer of 4 bytes a pixel and its framebuffer; false (nothing made) if incomplete.
bool makeColorTarget(GLuint& texture, GLuint& fbo, int width, int height) {
    texture = newColorTexture(width, height);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &texture);
        fbo = texture = 0;
    }
    return complete;
}

// Mesa's and Google's CPU renderers: multisampling there costs more than the whole scene.
bool softwareRenderer() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!name) return false;
    const std::string r(name);
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader"})
        if (r.find(soft) != std::string::npos) return true;
    return false;
}

}  // namespace

struct GlRenderer::Impl {
    Impl(Log& l, const GlRendererDef& d)
        : log(l), def(d), faces(d.fonts), scene(meshes, pictures, d.shadowMapSize), ui(faces, pictures) {}
    ~Impl() { releaseKeptFiltered(); }
    Log& log;
    GlRendererDef def;
    FontFaces faces;
    GlMeshes meshes;
    GlPictures pictures;
    SceneDrawer scene;
    UiDrawer ui;
    // With samples: frame and scratch hold whole pictures. Filtered: they hold the 3D scene, and the
    // picture is put together (edge filter, then the interface) where it is shown.
    GlTarget frame, scratch, picture;
    int samples = 0;
    bool filtered = false;
    GlProgram edgesInPlaces;  // the edge filter over places (the whole picture is one place)
    Places places;
    std::string lastError;
    // What the last filtered frame was drawn from, to put the picture together again when it is read.
    Engine* lastEngine = nullptr;
    FrameOptions lastOptions;
    bool lastInWindow = false;
    // Filtered, while the frame starts from the kept still scene: that picture through the edge
    // filter (one colour buffer of the frame's size, 4 bytes a pixel), of the kept version it was
    // made from, so that each frame filters only where it drew over the kept scene.
    GLuint keptFilteredTexture = 0, keptFilteredFbo = 0;
    int keptFilteredWidth = 0, keptFilteredHeight = 0;
    std::uint64_t keptFilteredVersion = 0;
    // Next to it, for a window that keeps nothing of the last frame, that picture with the interface
    // drawn over it, made once the interface has drawn the same (its signature) two frames running:
    // a frame then copies it and draws the filter and the interface only where the scene changed.
    // A window that keeps its pixels needs no such copy (another 4 bytes a pixel).
    GLuint finalTexture = 0, finalFbo = 0;
    int finalWidth = 0, finalHeight = 0;
    std::uint64_t finalVersion = 0, finalSignature = 0;
    std::uint64_t lastUiSignature = 0;  // of the interface of the last frame rendered
    bool lastUiRecorded = false;
    std::vector<glm::ivec4> pieces;  // where a frame filters
    std::vector<glm::ivec4> putBack;
    // The last frames put together in the window, newest first: whether they were the filtered kept
    // picture of keptVersion with the interface of uiSignature (0: none) over it, but in `pieces`.
    // A window that keeps its pixels then needs only those places put back, not a whole copy.
    struct InWindow {
        bool overKept = false;
        std::uint64_t keptVersion = 0, uiSignature = 0;
        int width = 0, height = 0;
        std::vector<glm::ivec4> pieces;
    };
    static constexpr int kWindowFrames = 3;
    std::array<InWindow, kWindowFrames> inWindow;
    // The window got something else: what it held is not known any more.
    void forgetWindow() {
        std::rotate(inWindow.rbegin(), inWindow.rbegin() + 1, inWindow.rend());
        inWindow[0] = {};
    }
    int framesWithoutKept = 0;
    // Software renderers: the programs and named pictures a new scene has not used by its second
    // frame are let go. What it asks for later is made again (programs from the driver's shader
    // cache, where it keeps one).
    std::uint64_t programsScene = 0;
    int programsWatched = -1;  // frames since the watch began; -1 when none is on
    static constexpr int kLetGoOfProgramsAfter = 2;
    void watchWhatScenesUse(const Engine& engine) {
        if (engine.sceneChanges() != programsScene) {
            programsScene = engine.sceneChanges();
            programsWatched = 0;
            pictures.letGoOfUnused();  // and notes from now on what is asked for
            scene.watchPrograms();
            ui.watchPrograms();
            edgesInPlaces.watch();
        } else if (programsWatched >= 0 && ++programsWatched == kLetGoOfProgramsAfter) {
            programsWatched = -1;
            pictures.letGoOfUnused();
            int gone = scene.letGoOfUnwatchedPrograms() + ui.letGoOfUnwatchedPrograms();
            if (edgesInPlaces.letGoIfUnused()) ++gone;
            if (gone > 0)
                log.info("Renderer: " + std::to_string(gone) +
                         " programs the new scene has not used let go; they are built again when needed");
        }
    }
    // Big pictures that can be read back (the minigame previews) go when nothing drew them for this
    // many frames: a hidden panel's pictures hold megabytes.
    int framesSincePicturesWatch = 0;
    static constexpr int kLetGoOfBigPicturesAfter = 120;
    const Scene* keptFilteredScene = nullptr;  // the scene the filtered kept picture is of
    static constexpr int kReleaseKeptFilteredAfter = 600;
    SceneDrawer::Drawn frameDrawn;          // how the frame in `frame` was drawn
    static constexpr int kFilterReach = 1;  // pixels the filter looks to each side

    void releaseFinal() {
        if (finalFbo) glDeleteFramebuffers(1, &finalFbo);
        if (finalTexture) glDeleteTextures(1, &finalTexture);
        finalFbo = finalTexture = 0;
        finalWidth = finalHeight = 0;
        finalVersion = finalSignature = 0;
    }
    void releaseKeptFiltered() {
        releaseFinal();
        keptFilteredScene = nullptr;
        if (keptFilteredFbo) glDeleteFramebuffers(1, &keptFilteredFbo);
        if (keptFilteredTexture) glDeleteTextures(1, &keptFilteredTexture);
        keptFilteredFbo = keptFilteredTexture = 0;
        keptFilteredWidth = keptFilteredHeight = 0;
        keptFilteredVersion = 0;
    }
    // Brings the filtered kept picture up to date with the last scene drawn; false if it cannot be.
    bool updateKeptFiltered(const SceneDrawer::Drawn& d, int width, int height) {
        const bool sized = keptFilteredWidth == width && keptFilteredHeight == height;
        if (sized && keptFilteredVersion == d.keptVersion) return true;
        if (!sized) {
            releaseKeptFiltered();
            if (!makeColorTarget(keptFilteredTexture, keptFilteredFbo, width, height)) return false;
            keptFilteredWidth = width;
            keptFilteredHeight = height;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, keptFilteredFbo);
        const glm::ivec4 step = stepFrom(d, keptFilteredVersion, width, height);
        if (sized && step.z > step.x) {
            // The sky turned a step: only its pixels, and those the filter reads them into, change.
            glEnable(GL_SCISSOR_TEST);
            glScissor(step.x, step.y, step.z - step.x, step.w - step.y);
            filter(d.keptColor, width, height);
            glDisable(GL_SCISSOR_TEST);
        } else {
            filter(d.keptColor, width, height);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        keptFilteredVersion = d.keptVersion;
        return true;
    }
    // Where the kept picture of d changed since version `from`, grown by the filter's reach, if
    // that is known to be only a part of it; else an empty rectangle.
    static glm::ivec4 stepFrom(const SceneDrawer::Drawn& d, std::uint64_t from, int width, int height) {
        if (from == 0 || d.keptStepFrom != from) return glm::ivec4(0);
        const glm::ivec4& r = d.keptStep;
        return {std::max(r.x - kFilterReach, 0), std::max(r.y - kFilterReach, 0),
                std::min(r.z + kFilterReach, width), std::min(r.w + kFilterReach, height)};
    }
    // Whether a frame drawn as d can take its filtered picture from the filtered kept one.
    bool reusesKeptFiltered(const SceneDrawer::Drawn* d, int width, int height) const {
        return d && d->fromKept && d->fewChanges && keptFilteredVersion != 0 &&
               keptFilteredVersion == d->keptVersion && keptFilteredWidth == width &&
               keptFilteredHeight == height;
    }
    // The edge filter of a colour texture over the bound framebuffer (within the scissor, if on).
    void filter(GLuint texture, int width, int height) {
        drawPlaces(edgesInPlaces, texture, {glm::ivec4(0, 0, width, height)}, width, height);
    }

    bool ensure(GlTarget& target, int width, int height) {
        std::string error;
        if (target.ensure(width, height, samples, error)) return true;
        // Some drivers take fewer samples for big buffers: fall back to none before giving up.
        if (samples > 0 && target.ensure(width, height, 0, error)) {
            samples = 0;
            return true;
        }
        if (error != lastError) log.error("Renderer: " + error);
        lastError = error;
        return false;
    }

    template <class Draw>
    bool drawInto(GlTarget& target, int width, int height, Draw&& draw) {
        if (!ensure(target, width, height)) return false;
        target.bindForDrawing();
        draw();
        target.resolve();
        return true;
    }
    // reach: as SceneDrawer::draw takes it.
    bool drawInto(GlTarget& target, Engine& engine, int width, int height, const FrameOptions& o,
                  int reach = -1) {
        return drawInto(target, width, height, [&] {
            scene.draw(engine, width, height, reach);
            if (o.interface && !filtered) ui.draw(engine, width, height);
        });
    }

    bool finalHolds(const SceneDrawer::Drawn& d, int width, int height, std::uint64_t signature) const {
        return finalFbo && finalVersion == d.keptVersion && finalWidth == width && finalHeight == height &&
               finalSignature == signature;
    }
    // The filtered kept picture with the recorded interface over it, into the final copy.
    void makeFinal(const SceneDrawer::Drawn& d, int width, int height) {
        if (finalWidth != width || finalHeight != height) {
            releaseFinal();
            if (!makeColorTarget(finalTexture, finalFbo, width, height)) return;
            finalWidth = width;
            finalHeight = height;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, keptFilteredFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, finalFbo);
        // After a step of the sky under the same interface, only the step's pixels are made again.
        const glm::ivec4 step =
            finalSignature == ui.signature() ? stepFrom(d, finalVersion, width, height) : glm::ivec4(0);
        if (step.z > step.x) {
            glBlitFramebuffer(step.x, step.y, step.z, step.w, step.x, step.y, step.z, step.w,
                              GL_COLOR_BUFFER_BIT, GL_NEAREST);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
            ui.drawRecorded({step});
        } else {
            glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
            ui.drawRecorded();
        }
        finalVersion = d.keptVersion;
        finalSignature = ui.signature();
    }
    // A whole picture of the frame's size into the bound framebuffer `into`. (A screen triangle
    // into the window was measured slower than this blit on llvmpipe.)
    static void copyWhole(GLuint fbo, GLuint into, int width, int height) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, into);
    }
    // A program over places of the bound framebuffer, reading texture.
    void drawPlaces(GlProgram& p, GLuint texture, const std::vector<glm::ivec4>& where, int width,
                    int height) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        p.use();
        p.set("uFrame", 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        places.draw(p, where, width, height);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    // The changed places grown by the filter's reach, within the frame, none overlapping another.
    void filterPieces(const std::vector<glm::ivec4>& changed, int width, int height) {
        pieces.clear();
        for (const glm::ivec4& r : changed) {
            const glm::ivec4 g{std::max(r.x - kFilterReach, 0), std::max(r.y - kFilterReach, 0),
                               std::min(r.z + kFilterReach, width), std::min(r.w + kFilterReach, height)};
            if (g.z > g.x && g.w > g.y) pieces.push_back(g);
        }
        pieces = disjointUnion(pieces);
    }

    // The scene of `source` through the edge filter into the bound framebuffer, the interface over it.
    // Drawn as d over the kept scene, only the places it changed are filtered; the rest is the
    // filtered kept picture, which the filter of those pixels would give again. With the final copy
    // at hand the interface too is drawn only there. inWindowAt: a frame rendered into the window,
    // whose buffer held what inWindow[inWindowAt - 1] tells if it is at least 1 (then only what
    // differs from that is drawn), and nothing known if it is 0 (then the final copy is made).
    void compose(const GlTarget& source, Engine* engine, int width, int height, const FrameOptions& o,
                 const SceneDrawer::Drawn* d = nullptr, int inWindowAt = -1) {
        const bool withUi = engine && o.interface;
        const bool intoWindow = inWindowAt >= 0;
        if (withUi) ui.record(*engine, width, height);
        if (!reusesKeptFiltered(d, width, height)) {
            filter(source.colorTexture(), width, height);
            if (withUi) ui.drawRecorded();
            if (intoWindow) forgetWindow();
            return;
        }
        GLint bound = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
        const auto into = static_cast<GLuint>(bound);
        if (inWindowAt >= 1 && finalFbo) releaseFinal();
        // An interface that changes every frame (a button in motion) does not pay for a copy.
        if (withUi && inWindowAt == 0 && !finalHolds(*d, width, height, ui.signature()) && lastUiRecorded &&
            lastUiSignature == ui.signature()) {
            makeFinal(*d, width, height);
            glBindFramebuffer(GL_FRAMEBUFFER, into);
        }
        const bool useFinal = withUi && finalHolds(*d, width, height, ui.signature());
        const std::uint64_t signature = withUi ? ui.signature() : 0;
        const InWindow* held =
            inWindowAt >= 1 && inWindowAt <= kWindowFrames ? &inWindow[inWindowAt - 1] : nullptr;
        // Where the held picture differs from this frame's filtered kept one: the sky's last step.
        const glm::ivec4 step = held ? stepFrom(*d, held->keptVersion, width, height) : glm::ivec4(0);
        const bool same = held && held->overKept && held->uiSignature == signature && held->width == width &&
                          held->height == height && (held->keptVersion == d->keptVersion || step.z > step.x);
        filterPieces(d->changed, width, height);
        if (same) {
            // The window holds this picture but where that frame drew over it, and where the sky
            // turned since: only there it is put back (this frame's places are filtered below).
            putBack = held->pieces;
            if (held->keptVersion != d->keptVersion) putBack.push_back(step);
            putBack = disjointUnion(putBack);
            drawPlaces(scene.copyInPlaces(), useFinal ? finalTexture : keptFilteredTexture, putBack, width,
                       height);
        } else if (useFinal)
            copyWhole(finalFbo, into, width, height);
        else
            copyWhole(keptFilteredFbo, into, width, height);
        drawPlaces(edgesInPlaces, source.colorTexture(), pieces, width, height);
        if (useFinal)
            ui.drawRecorded(pieces);
        else if (withUi && same) {
            // The interface where pixels were put back or filtered: what it covers elsewhere the
            // window still holds.
            putBack.insert(putBack.end(), pieces.begin(), pieces.end());
            ui.drawRecorded(disjointUnion(putBack));
        } else if (withUi)
            ui.drawRecorded();
        if (intoWindow) {
            forgetWindow();
            inWindow[0] = {true, d->keptVersion, signature, width, height, pieces};
        }
    }
    bool composeInto(GlTarget& target, const GlTarget& source, Engine* engine, const FrameOptions& o,
                     const SceneDrawer::Drawn* d = nullptr) {
        if (!ensure(target, source.width(), source.height())) return false;
        target.bindForDrawing();
        compose(source, engine, source.width(), source.height(), o, d);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return true;
    }

    static PixelImage read(const GlTarget& target) {
        PixelImage img;
        if (target.width() <= 0 || target.height() <= 0) return img;
        img.width = target.width();
        img.height = target.height();
        img.rgba.resize(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4u);
        std::vector<std::uint8_t> rows(img.rgba.size());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target.resolvedFramebuffer());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        // GL reads from the bottom row up; pictures are stored from the top.
        const std::size_t stride = static_cast<std::size_t>(img.width) * 4u;
        for (int y = 0; y < img.height; ++y)
            std::copy_n(&rows[static_cast<std::size_t>(y) * stride], stride,
                        &img.rgba[static_cast<std::size_t>(img.height - 1 - y) * stride]);
        return img;
    }
};

GlRenderer::GlRenderer(Log& log, GlRendererDef def) {
    if (def.samples < 0 || def.samples > 16)
        throw std::invalid_argument("Renderer samples must be in [0, 16]");
    if (def.shadowMapSize < 256 || def.shadowMapSize > 8192)
        throw std::invalid_argument("Renderer shadow map size must be in [256, 8192]");
    impl_ = std::make_unique<Impl>(log, def);
}

GlRenderer::~GlRenderer() = default;

bool GlRenderer::init(std::string& error) {
    // OpenGL 3.3 core, or OpenGL ES 3.0 (WebGL 2), for which the shaders compile too.
    const bool es = !epoxy_is_desktop_gl();
    if (epoxy_gl_version() < (es ? 30 : 33)) {
        error = std::string(es ? "OpenGL ES 3.0" : "OpenGL 3.3") + " is needed, the context has " +
                std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10);
        return false;
    }
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    impl_->samples = std::clamp(impl_->def.samples, 0, std::max(0, static_cast<int>(maxSamples)));
    impl_->filtered = impl_->def.cheapOnSoftware && softwareRenderer();
    if (impl_->filtered) impl_->samples = 0;
    impl_->scene.setCheapShadows(impl_->filtered);
    if (!impl_->scene.init(error) || !impl_->ui.init(error) ||
        !impl_->edgesInPlaces.build("edges in places", Places::vertexShader(), shaders::kEdgeFilterFragment,
                                    error))
        return false;
    if (!impl_->faces.ok()) impl_->log.error("Renderer: " + impl_->faces.error() + "; texts are not drawn");
    ready_ = true;
    return true;
}

void GlRenderer::render(Engine& engine, int width, int height, const FrameOptions& options) {
    if (!ready_ || width <= 0 || height <= 0) return;
    Impl& m = *impl_;
    // Another scene's filtered kept picture (and the final copy over it) is never used again: it
    // goes before the new scene's first frame makes what that scene needs.
    if (m.keptFilteredScene && m.keptFilteredScene != engine.activeScene()) m.releaseKeptFiltered();
    // With the filtered kept picture at hand, a frame from the kept scene with few changes is
    // composed (now, and when read or presented) from the frame's pixels only near those changes:
    // the filter's pixels, and the taps they read.
    const bool keptFilteredReady =
        m.filtered && m.keptFilteredWidth == width && m.keptFilteredHeight == height;
    if (m.finalFbo && (m.finalWidth != width || m.finalHeight != height)) m.releaseFinal();
    if (m.filtered) {
        m.watchWhatScenesUse(engine);
        if (++m.framesSincePicturesWatch >= Impl::kLetGoOfBigPicturesAfter) {
            m.framesSincePicturesWatch = 0;
            m.pictures.letGoOfBigUndrawn();
        }
    }
    if (!m.drawInto(m.frame, engine, width, height, options,
                    keptFilteredReady ? 2 * Impl::kFilterReach : -1)) {
        m.forgetWindow();
        return;
    }
    if (!m.filtered) return;
    m.frameDrawn = m.scene.lastDrawn();
    if (m.frameDrawn.fromKept && m.frameDrawn.fewChanges) {
        m.framesWithoutKept = 0;
        m.keptFilteredScene = engine.activeScene();
        m.updateKeptFiltered(m.frameDrawn, width, height);
    } else if (++m.framesWithoutKept == Impl::kReleaseKeptFilteredAfter) {
        m.releaseKeptFiltered();
    }
    // Straight into the window: a copy of a whole picture costs a software renderer a frame's tenth.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m.compose(m.frame, &engine, width, height, options, &m.frameDrawn, std::max(options.windowAge, 0));
    m.lastUiRecorded = options.interface;
    m.lastUiSignature = options.interface ? m.ui.signature() : 0;
    m.lastEngine = &engine;
    m.lastOptions = options;
    m.lastInWindow = true;
}

void GlRenderer::renderFloor(int width, int height) {
    if (!ready_ || width <= 0 || height <= 0) return;
    Impl& m = *impl_;
    if (m.filtered) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        m.scene.drawFloor();
        m.forgetWindow();
        m.lastInWindow = false;
        m.lastEngine = nullptr;
        return;
    }
    m.drawInto(m.frame, width, height, [&] { m.scene.drawFloor(); });
}

void GlRenderer::present(unsigned framebuffer, int width, int height) {
    Impl& m = *impl_;
    if (!ready_ || m.frame.width() <= 0) return;
    if (!m.filtered) {
        m.frame.blitTo(framebuffer, width, height);
        return;
    }
    if (m.lastInWindow && framebuffer == 0 && width == m.frame.width() && height == m.frame.height()) return;
    if (!m.lastEngine) return;
    if (m.composeInto(m.picture, m.frame, m.lastEngine, m.lastOptions, &m.frameDrawn)) {
        m.picture.blitTo(framebuffer, width, height);
        if (framebuffer == 0) m.forgetWindow();
    }
}

PixelImage GlRenderer::readPixels() const {
    if (!ready_) return {};
    Impl& m = *impl_;
    if (!m.filtered) return Impl::read(m.frame);
    if (m.frame.width() <= 0 || !m.lastEngine) return {};
    if (!m.composeInto(m.picture, m.frame, m.lastEngine, m.lastOptions, &m.frameDrawn)) return {};
    return Impl::read(m.picture);
}

PixelImage GlRenderer::capture(Engine& engine, int width, int height, const FrameOptions& options) {
    if (!ready_ || width <= 0 || height <= 0) return {};
    Impl& m = *impl_;
    if (!m.drawInto(m.scratch, engine, width, height, options)) return {};
    if (!m.filtered) return Impl::read(m.scratch);
    if (!m.composeInto(m.picture, m.scratch, &engine, options)) return {};
    return Impl::read(m.picture);
}

void GlRenderer::setPicture(const std::string& name, const Picture& picture,
                            std::function<std::optional<Picture>()> reread) {
    if (ready_) impl_->pictures.put(name, picture, impl_->filtered ? std::move(reread) : nullptr);
}

int GlRenderer::samples() const {
    return impl_->samples;
}

bool GlRenderer::filtered() const {
    return impl_->filtered;
}

}  // namespace zibu::rt::gl
