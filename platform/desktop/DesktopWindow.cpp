#include "platform/desktop/DesktopWindow.hpp"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

namespace zibu::rt {

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

int buttonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

DesktopWindow::DesktopWindow(Log& log) : log_(log) {}

DesktopWindow::~DesktopWindow() {
    close();
}

bool DesktopWindow::open(int width, int height, const std::string& title, std::string& error) {
    DesktopWindowDef def;
    def.width = width;
    def.height = height;
    def.title = title;
    return open(def, error);
}

bool DesktopWindow::open(const DesktopWindowDef& def, std::string& error) {
    if (window_) {
        error = "the window is already open";
        return false;
    }
    if (def.width < 64 || def.height < 64 || def.width > 16384 || def.height > 16384) {
        error = "a window of " + std::to_string(def.width) + "x" + std::to_string(def.height) +
                " is out of range";
        return false;
    }
    // The game keeps the screen awake itself, and gives it back on close.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Touches are touches: the mouse does not make them (the input subsystem emulates them itself).
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    sdlStarted_ = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Frames are drawn in the renderer's own buffers; the window only shows them.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (def.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    window_ = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, def.width,
                               def.height, flags);
    if (!window_) {
        error = std::string("SDL window: ") + SDL_GetError();
        close();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 320, 240);
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
        close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    if (def.vsync && SDL_GL_SetSwapInterval(1) != 0) log_.info("Window: no vertical sync on this display");
    if (!def.vsync) SDL_GL_SetSwapInterval(0);

    try {
        renderer_ = std::make_unique<gl::GlRenderer>(log_, def.renderer);
    } catch (const std::exception& e) {
        error = e.what();
        close();
        return false;
    }
    if (!renderer_->init(error)) {
        error = "renderer: " + error;
        close();
        return false;
    }
    screenSaverWasOn_ = SDL_IsScreenSaverEnabled() == SDL_TRUE;
    SDL_DisableScreenSaver();
    const glm::ivec2 px = drawableSize();
    log_.info("Window: " + std::to_string(def.width) + "x" + std::to_string(def.height) + ", drawn at " +
              std::to_string(px.x) + "x" + std::to_string(px.y) + " pixels, " +
              reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + " (" + SDL_GetCurrentVideoDriver() +
              ")");
    return true;
}

void DesktopWindow::close() {
    if (context_ && window_) SDL_GL_MakeCurrent(window_, context_);
    renderer_.reset();  // its GL objects go while the context is still there
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        if (screenSaverWasOn_) SDL_EnableScreenSaver();
    }
    fingers_.clear();
    if (sdlStarted_) {
        SDL_QuitSubSystem(kSubsystems);
        sdlStarted_ = false;
        if (SDL_WasInit(0) == 0) SDL_Quit();
    }
}

glm::ivec2 DesktopWindow::drawableSize() const {
    if (!window_) return {0, 0};
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

glm::vec2 DesktopWindow::toPixels(float windowX, float windowY) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const glm::ivec2 px = drawableSize();
    const float sx = ww > 0 ? static_cast<float>(px.x) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(px.y) / static_cast<float>(wh) : 1.0f;
    // The middle of the pointed pixel, counted from the bottom: the top row is just under the height.
    return {(windowX + 0.5f) * sx, static_cast<float>(px.y) - (windowY + 0.5f) * sy};
}

int DesktopWindow::fingerSlot(std::int64_t touch, std::int64_t finger, bool claim) {
    const auto key = std::make_pair(touch, finger);
    auto it = fingers_.find(key);
    if (it != fingers_.end()) {
        const int id = it->second;
        if (!claim) fingers_.erase(it);
        return id;
    }
    int id = 0;
    for (bool taken = true; taken; ++id) {
        taken = std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == id; });
        if (!taken) break;
    }
    if (claim) fingers_.emplace(key, id);
    return id;
}

std::vector<DesktopEvent> DesktopWindow::pollEvents() {
    std::vector<DesktopEvent> out;
    if (!window_) return out;
    SDL_Event e;
    while (SDL_PollEvent(&e)) translate(e, out);
    return out;
}

void DesktopWindow::translate(const SDL_Event& e, std::vector<DesktopEvent>& out) {
    DesktopEvent d;
    switch (e.type) {
        case SDL_QUIT:
            d.kind = DesktopEvent::Kind::Quit;
            break;
        case SDL_WINDOWEVENT: {
            if (e.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) return;
            d.kind = DesktopEvent::Kind::Resize;
            const glm::ivec2 px = drawableSize();
            d.width = px.x;
            d.height = px.y;
            break;
        }
        case SDL_MOUSEMOTION: {
            d.kind = DesktopEvent::Kind::MouseMove;
            const glm::vec2 p = toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            d.x = p.x;
            d.y = p.y;
            d.fromTouch = e.motion.which == SDL_TOUCH_MOUSEID;
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            d.button = buttonIndex(e.button.button);
            if (d.button < 0) return;
            d.kind = DesktopEvent::Kind::MouseButton;
            d.down = e.type == SDL_MOUSEBUTTONDOWN;
            const glm::vec2 p = toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            d.x = p.x;
            d.y = p.y;
            d.fromTouch = e.button.which == SDL_TOUCH_MOUSEID;
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            d.kind = e.type == SDL_FINGERDOWN     ? DesktopEvent::Kind::FingerDown
                     : e.type == SDL_FINGERMOTION ? DesktopEvent::Kind::FingerMove
                                                  : DesktopEvent::Kind::FingerUp;
            d.finger = fingerSlot(e.tfinger.touchId, e.tfinger.fingerId, e.type != SDL_FINGERUP);
            // Finger positions are fractions of the window.
            const glm::ivec2 px = drawableSize();
            d.x = std::clamp(e.tfinger.x, 0.0f, 1.0f) * static_cast<float>(px.x);
            d.y = (1.0f - std::clamp(e.tfinger.y, 0.0f, 1.0f)) * static_cast<float>(px.y);
            break;
        }
        case SDL_KEYDOWN:
            d.kind = DesktopEvent::Kind::Key;
            d.keyName = SDL_GetKeyName(e.key.keysym.sym);
            d.repeat = e.key.repeat != 0;
            break;
        default:
            return;
    }
    out.push_back(std::move(d));
}

void DesktopWindow::render(Engine& engine) {
    if (!window_ || !renderer_) return;
    SDL_GL_MakeCurrent(window_, context_);
    const glm::ivec2 px = drawableSize();
    renderer_->render(engine, px.x, px.y);
    renderer_->present(0, px.x, px.y);
}

void DesktopWindow::swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

PixelImage DesktopWindow::lastFrame() const {
    if (!window_ || !renderer_) return {};
    SDL_GL_MakeCurrent(window_, context_);
    return renderer_->readPixels();
}

bool DesktopWindow::screenshot(const std::filesystem::path& path, std::string* error) {
    const PixelImage img = lastFrame();
    if (img.empty()) {
        if (error) *error = "no frame has been drawn";
        return false;
    }
    return writePng(path, img, error);
}

bool DesktopWindow::screenshotWithoutInterface(Engine& engine, const std::filesystem::path& path,
                                               std::string* error) {
    if (!window_ || !renderer_) {
        if (error) *error = "the window is not open";
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    const glm::ivec2 px = drawableSize();
    gl::FrameOptions o;
    o.interface = false;
    const PixelImage img = renderer_->capture(engine, px.x, px.y, o);
    if (img.empty()) {
        if (error) *error = "the scene could not be drawn";
        return false;
    }
    return writePng(path, img, error);
}

}  // namespace zibu::rt
