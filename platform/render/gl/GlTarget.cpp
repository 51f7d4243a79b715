/*
 * Keeps an off-screen frame buffer at a requested size and rebuilds it only when the request
 * changes. There are three shapes: multisampled renderbuffers with a second frame buffer to
 * resolve into, a plain colour texture with a depth renderbuffer, or that texture with extra
 * colour layers and a depth texture. A frame calls ensure or ensureLayers, then bindForDrawing,
 * then resolve, and then blitTo if the picture goes elsewhere. Apart from bindForDrawing and
 * drawBuffers, the methods that bind frame buffers leave the default one bound.
 */
#include "platform/render/gl/GlTarget.hpp"

#include <algorithm>

namespace zibu::rt::gl {

// The caller owns the texture and deletes it. Any channel count but 2 gives RGBA8.
GLuint newColorTexture(int width, int height, int channels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    if (channels == 2)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, width, height, 0, GL_RG, GL_UNSIGNED_BYTE, nullptr);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter wants mipmaps; with only level 0 present, the texture would be
    // incomplete when sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

GlTarget::~GlTarget() {
    release();
}

// Safe to repeat, since every name is zeroed once deleted. The GL context must be current, also
// when the destructor calls this.
void GlTarget::release() {
    if (drawFbo_) glDeleteFramebuffers(1, &drawFbo_);
    if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
    GLuint rbs[] = {drawColor_, drawDepth_, resolveColor_};
    for (GLuint rb : rbs)
        if (rb) glDeleteRenderbuffers(1, &rb);
    if (colorTexture_) glDeleteTextures(1, &colorTexture_);
    for (GLuint& t : layerTextures_)
        if (t) glDeleteTextures(1, &t), t = 0;
    if (depthTexture_) glDeleteTextures(1, &depthTexture_);
    drawFbo_ = resolveFbo_ = drawColor_ = drawDepth_ = resolveColor_ = colorTexture_ = depthTexture_ = 0;
    width_ = height_ = layers_ = 0;
    lastChannels_ = 4;
    // Not 0, which is a valid request meaning no multisampling.
    samples_ = -1;
}

bool GlTarget::ensure(int width, int height, int samples, std::string& error) {
    return make(width, height, samples, 0, 4, error);
}

// Layers come on top of the main colour, and a request for 0 still makes one.
bool GlTarget::ensureLayers(int width, int height, int layers, std::string& error, int lastChannels) {
    return make(width, height, 0, std::clamp(layers, 1, kMostLayers), lastChannels == 2 ? 2 : 4, error);
}

void GlTarget::drawBuffers(bool layers) const {
    const GLenum all[] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1, GL_COLOR_ATTACHMENT2,
                          GL_COLOR_ATTACHMENT3};
    // The choice is stored in the frame buffer bound at the time, so bindForDrawing must come
    // first. With 2 layers, true turns on attachments 0 to 2.
    glDrawBuffers(layers ? 1 + layers_ : 1, all);
}

bool GlTarget::make(int width, int height, int samples, int layers, int lastChannels, std::string& error) {
    // A failed build ends in release, which clears drawFbo_ and the size, so the next call tries
    // again instead of matching here.
    if (width == width_ && height == height_ && samples == samples_ && layers == layers_ &&
        lastChannels == lastChannels_ && drawFbo_)
        return true;
    release();
    auto storage = [&](GLuint& rb, GLenum format, int s) {
        glGenRenderbuffers(1, &rb);
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        if (s > 0)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, format, width, height);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    };
    glGenFramebuffers(1, &drawFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    if (samples > 0) {
        storage(drawColor_, GL_RGBA8, samples);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, drawColor_);
    } else {
        glGenTextures(1, &colorTexture_);
        glBindTexture(GL_TEXTURE_2D, colorTexture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
    }
    if (layers > 0) {
        for (int i = 0; i < layers; ++i) {
            // Only the last layer may have two channels: with 3 layers, indices 0 and 1 get RGBA8.
            layerTextures_[i] = newColorTexture(width, height, i == layers - 1 ? lastChannels : 4);
            glFramebufferTexture2D(GL_FRAMEBUFFER, static_cast<GLenum>(GL_COLOR_ATTACHMENT1 + i),
                                   GL_TEXTURE_2D, layerTextures_[i], 0);
        }
        glGenTextures(1, &depthTexture_);
        glBindTexture(GL_TEXTURE_2D, depthTexture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, width, height, 0, GL_DEPTH_STENCIL,
                     GL_UNSIGNED_INT_24_8, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, depthTexture_, 0);
        // Recorded here only: without layers, release has left 0 and 4, the values that ensure
        // passes in.
        layers_ = layers;
        lastChannels_ = lastChannels;
    } else {
        // Depth takes the colour's sample count, as a frame buffer with mixed counts is
        // incomplete.
        storage(drawDepth_, GL_DEPTH24_STENCIL8, samples);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, drawDepth_);
    }
    const GLenum drawStatus = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (samples == 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        if (drawStatus != GL_FRAMEBUFFER_COMPLETE) {
            error = "a frame buffer of " + std::to_string(width) + "x" + std::to_string(height) +
                    " is incomplete";
            release();
            return false;
        }
        width_ = width;
        height_ = height;
        samples_ = samples;
        return true;
    }

    glGenFramebuffers(1, &resolveFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    // A multisampled buffer cannot be sampled as an ordinary picture, so the blit in resolve
    // averages it into this single-sample one.
    storage(resolveColor_, GL_RGBA8, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
    const GLenum resolveStatus = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (drawStatus != GL_FRAMEBUFFER_COMPLETE || resolveStatus != GL_FRAMEBUFFER_COMPLETE) {
        error = "frame buffers of " + std::to_string(width) + "x" + std::to_string(height) + " with " +
                std::to_string(samples) + " samples are incomplete";
        release();
        return false;
    }
    width_ = width;
    height_ = height;
    samples_ = samples;
    return true;
}

void GlTarget::bindForDrawing() const {
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    glViewport(0, 0, width_, height_);
}

// Without multisampling the drawing is already in its final texture, so only the binding is reset.
void GlTarget::resolve() const {
    if (samples_ <= 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// After multisampled drawing, call resolve first, or the copy may show an earlier picture.
void GlTarget::blitTo(GLuint framebuffer, int width, int height) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolvedFramebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    // Equal sizes copy pixel for pixel; only a change of size needs smoothing.
    const GLenum filter = (width == width_ && height == height_) ? GL_NEAREST : GL_LINEAR;
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width, height, GL_COLOR_BUFFER_BIT, filter);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace zibu::rt::gl
