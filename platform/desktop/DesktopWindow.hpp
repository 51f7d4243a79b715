#pragma once
#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/DesktopEvent.hpp"
#include "platform/render/gl/GlRenderer.hpp"
#include "platform/runtime/Engine.hpp"

struct SDL_Window;
union SDL_Event;

namespace zibu::rt {

struct DesktopWindowDef {
    int width = 1280, height = 720;  // window size in screen points, 64..16384
    std::string title = "Zibu";
    bool resizable = true;
    bool highDpi = true;  // a drawable of the display's real pixels
    bool vsync = true;
    gl::GlRendererDef renderer;
};

// The desktop window: SDL2 with an OpenGL 3.3 core context drawn by the GL renderer. Also works
// under SDL_VIDEODRIVER=offscreen (Mesa's software renderer), for screenshots without a display.
// Game controllers are opened as they are plugged in; their buttons come as key events.
class DesktopWindow {
  public:
    explicit DesktopWindow(Log& log);
    ~DesktopWindow();  // closes
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // False, with the reason in `error`, when there is no video, no window or no GL 3.3.
    bool open(const DesktopWindowDef& def, std::string& error);
    bool open(int width, int height, const std::string& title, std::string& error);
    void close();
    bool isOpen() const { return window_ != nullptr; }

    std::vector<DesktopEvent> pollEvents();
    // Waits up to timeoutMs for the next event (the game in the background draws nothing), then
    // polls everything there is.
    std::vector<DesktopEvent> waitEvents(int timeoutMs);

    // Full screen at the desktop's resolution, or back to a window.
    bool setFullscreen(bool on, std::string* error = nullptr);
    bool fullscreen() const;
    // The picture the desktop shows for the window (its icon).
    void setIcon(const PixelImage& image);
    // The screen saver may come (the window is in the background) or is held off.
    void setScreenSaverAllowed(bool allowed);
    std::uint32_t windowId() const;
    // The size in pixels frames are drawn at; the engine's screen should be set to it.
    glm::ivec2 drawableSize() const;

    // Draws a frame of the engine's scenes and interface (not yet shown: see swap).
    void render(Engine& engine);
    void swap();
    // PNG of the last frame drawn.
    bool screenshot(const std::filesystem::path& path, std::string* error = nullptr);
    // PNG of the 3D scene alone, drawn now; the last frame stays as it was.
    bool screenshotWithoutInterface(Engine& engine, const std::filesystem::path& path,
                                    std::string* error = nullptr);
    // The last frame's pixels.
    PixelImage lastFrame() const;

    gl::GlRenderer* renderer() { return renderer_.get(); }

  private:
    void translate(const SDL_Event& e, std::vector<DesktopEvent>& out);
    glm::vec2 toPixels(float windowX, float windowY) const;
    int fingerSlot(std::int64_t touch, std::int64_t finger, bool claim);
    void stickMoved(std::int32_t pad, int axis, int value, std::vector<DesktopEvent>& out);
    // Finds whether the window's buffer keeps its pixels between frames, and how to ask.
    void findBufferAge();
    // Swaps since the window's buffer was drawn, if it holds that frame; 0 when not known.
    int bufferAge() const;

    Log& log_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    std::unique_ptr<gl::GlRenderer> renderer_;
    bool screenSaverWasOn_ = false;
    bool sdlStarted_ = false;
    // Where SDL draws through EGL: its calls, to ask about the window's buffer.
    using EglCall = void (*)();
    EglCall eglCurrentDisplay_ = nullptr, eglCurrentSurface_ = nullptr, eglQuerySurface_ = nullptr;
    bool keepsPixels_ = false;  // a pbuffer, which a swap leaves as it was
    bool asksAge_ = false;      // EGL_EXT_buffer_age
    std::map<std::pair<std::int64_t, std::int64_t>, int> fingers_;  // (touch device, finger) -> id
    bool padsStarted_ = false;
    bool hidden_ = false, unfocused_ = false;
    std::map<std::int32_t, void*> pads_;                  // joystick instance -> SDL_GameController
    std::map<std::pair<std::int32_t, int>, int> sticks_;  // (pad, axis) -> -1, 0, 1 as a cross direction
};

}  // namespace zibu::rt
