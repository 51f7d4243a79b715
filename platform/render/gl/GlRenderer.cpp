#include "platform/render/gl/GlRenderer.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <stdexcept>

#include "platform/render/gl/GlResources.hpp"
#include "platform/render/gl/GlTarget.hpp"
#include "platform/render/gl/SceneDrawer.hpp"
#include "platform/render/gl/UiDrawer.hpp"

namespace zibu::rt::gl {

struct GlRenderer::Impl {
    Impl(Log& l, const GlRendererDef& d)
        : log(l), def(d), faces(d.fonts), scene(meshes, pictures, d.shadowMapSize), ui(faces, pictures) {}
    Log& log;
    GlRendererDef def;
    FontFaces faces;
    GlMeshes meshes;
    GlPictures pictures;
    SceneDrawer scene;
    UiDrawer ui;
    GlTarget frame, scratch;
    int samples = 0;
    std::string lastError;

    bool drawInto(GlTarget& target, Engine& engine, int width, int height, const FrameOptions& o) {
        std::string error;
        if (!target.ensure(width, height, samples, error)) {
            // Some drivers take fewer samples for big buffers: fall back to none before giving up.
            if (samples == 0 || !target.ensure(width, height, samples = 0, error)) {
                if (error != lastError) log.error("Renderer: " + error);
                lastError = error;
                return false;
            }
        }
        target.bindForDrawing();
        scene.draw(engine, width, height);
        if (o.interface) ui.draw(engine, width, height);
        target.resolve();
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
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed, the context has " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return false;
    }
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    impl_->samples = std::clamp(impl_->def.samples, 0, std::max(0, static_cast<int>(maxSamples)));
    if (!impl_->scene.init(error) || !impl_->ui.init(error)) return false;
    if (!impl_->faces.ok()) impl_->log.error("Renderer: " + impl_->faces.error() + "; texts are not drawn");
    ready_ = true;
    return true;
}

void GlRenderer::render(Engine& engine, int width, int height, const FrameOptions& options) {
    if (!ready_ || width <= 0 || height <= 0) return;
    impl_->drawInto(impl_->frame, engine, width, height, options);
}

void GlRenderer::present(unsigned framebuffer, int width, int height) {
    if (!ready_ || impl_->frame.width() <= 0) return;
    impl_->frame.blitTo(framebuffer, width, height);
}

PixelImage GlRenderer::readPixels() const {
    return ready_ ? Impl::read(impl_->frame) : PixelImage{};
}

PixelImage GlRenderer::capture(Engine& engine, int width, int height, const FrameOptions& options) {
    if (!ready_ || width <= 0 || height <= 0) return {};
    if (!impl_->drawInto(impl_->scratch, engine, width, height, options)) return {};
    return Impl::read(impl_->scratch);
}

int GlRenderer::samples() const {
    return impl_->samples;
}

}  // namespace zibu::rt::gl
