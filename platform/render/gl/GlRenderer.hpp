#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/render/Pictures.hpp"
#include "platform/render/gl/FontFaces.hpp"
#include "platform/render/gl/PixelImage.hpp"
#include "platform/runtime/Engine.hpp"

namespace zibu::rt::gl {

struct GlRendererDef {
    int samples = 4;  // multisampling of the frame, 0..16; lowered to what the driver offers
    // On a software renderer (Mesa's llvmpipe): no multisampling but an edge filter, lighter shadow
    // filtering, and frames put together straight in the window.
    bool cheapOnSoftware = true;
    int shadowMapSize = 2048;  // texels a side, 256..8192
    FontDef fonts;
};

struct FrameOptions {
    bool interface = true;  // false: the 3D scene alone (photo mode)
    // For render: the window's buffer holds what render put in it this many frames (swaps) ago,
    // 1 for the last one; 0 when its pixels are not known to last (then it is drawn whole).
    int windowAge = 0;
};

// The OpenGL 3.3 core renderer of the engine's scenes and interface. Every call needs the GL context
// it was initialised with to be current.
//
// A frame is drawn at the target size in pixels; the engine's screen (its screenWidth x
// screenHeight, which layout and cameras use) is stretched onto it, so both should agree.
class GlRenderer {
  public:
    explicit GlRenderer(Log& log, GlRendererDef def = {});  // throws std::invalid_argument on a bad def
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles the programs and makes the buffers; false with a reason. A missing font is logged
    // and leaves texts undrawn, it does not fail.
    bool init(std::string& error);
    bool ready() const { return ready_; }

    // Draws a frame into the renderer's own frame buffer (kept for readPixels); filtered, it is then
    // put together in the window's (framebuffer 0).
    void render(Engine& engine, int width, int height, const FrameOptions& options = {});
    // The cheapest frame on the same path as render: a clear and one triangle. What a frame cannot
    // get below on this machine, for measuring the others against.
    void renderFloor(int width, int height);
    // Copies the last frame into a framebuffer (0: the window's) of that size; nothing to do when a
    // filtered frame was drawn straight into the window.
    void present(unsigned framebuffer, int width, int height);
    // The last frame. Filtered, its interface is drawn again from the engine it was drawn from, which
    // must still live and not have run a frame since.
    PixelImage readPixels() const;
    // Draws a frame into a scratch buffer and reads it back, leaving the last frame as it was.
    PixelImage capture(Engine& engine, int width, int height, const FrameOptions& options = {});

    // A picture made elsewhere (a miniature) that interface images may show by that name.
    // With `reread`, which gives it again: on a software renderer a big one is let go while nothing
    // draws it, and read back when something does.
    void setPicture(const std::string& name, const Picture& picture,
                    std::function<std::optional<Picture>()> reread = nullptr);

    int samples() const;
    // Edges smoothed by a filter rather than by samples (a software renderer).
    bool filtered() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool ready_ = false;
};

}  // namespace zibu::rt::gl
