#pragma once
#include <epoxy/gl.h>

#include <string>

namespace zibu::rt::gl {

// Where a frame is drawn: a multisampled colour + depth buffer, resolved into a plain colour buffer
// that is read back and copied to the window. Keeping the frame here (not in the window's back
// buffer) is what lets a screenshot read the last frame after it was shown. Without samples the
// colour is a texture drawn into directly, for a filter pass to read.
// A colour texture of 8 bits a channel, 4 channels (RGBA) or 2 (RG), read texel for texel (nearest),
// for a framebuffer to draw in.
GLuint newColorTexture(int width, int height, int channels = 4);

class GlTarget {
  public:
    GlTarget() = default;
    ~GlTarget();
    GlTarget(const GlTarget&) = delete;
    GlTarget& operator=(const GlTarget&) = delete;

    // (Re)makes the buffers when the size or sample count changes; false with a reason.
    bool ensure(int width, int height, int samples, std::string& error);
    // Without samples, with `layers` more colour textures of 8 bits a channel drawn in as attachments
    // 1, 2... (when drawBuffers says so) and the depth as a texture: for a later pass to read. The
    // last layer has `lastChannels` channels (2 or 4).
    bool ensureLayers(int width, int height, int layers, std::string& error, int lastChannels = 4);
    // Draws into the colour texture alone, or into the layers too.
    void drawBuffers(bool layers) const;
    void bindForDrawing() const;
    // Resolves the samples into the plain buffer.
    void resolve() const;
    // Copies the resolved frame into another framebuffer (0: the window) of that size.
    void blitTo(GLuint framebuffer, int width, int height) const;
    GLuint resolvedFramebuffer() const { return samples_ > 0 ? resolveFbo_ : drawFbo_; }
    // The colour texture of a target without samples; 0 otherwise.
    GLuint colorTexture() const { return colorTexture_; }
    GLuint layerTexture(int i) const { return i >= 0 && i < layers_ ? layerTextures_[i] : 0; }
    GLuint depthTexture() const { return depthTexture_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Frees the buffers; ensure makes them again.
    void release();

  private:
    bool make(int width, int height, int samples, int layers, int lastChannels, std::string& error);
    static constexpr int kMostLayers = 3;
    int width_ = 0, height_ = 0, samples_ = -1, layers_ = 0, lastChannels_ = 4;
    GLuint layerTextures_[kMostLayers] = {};
    GLuint depthTexture_ = 0;
    GLuint drawFbo_ = 0, drawColor_ = 0, drawDepth_ = 0;
    GLuint resolveFbo_ = 0, resolveColor_ = 0;
    GLuint colorTexture_ = 0;
};

}  // namespace zibu::rt::gl
