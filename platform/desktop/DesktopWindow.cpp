/*
 * Owns the SDL window, its OpenGL context and the renderer that draws in it, and turns SDL's
 * events into DesktopEvents. open() builds these in order and calls close() when a later step
 * fails, so close() has to cope with a half-built window. pollEvents() and waitEvents() pass each
 * SDL event to translate(), which keeps finger ids, stick directions and the focus and hidden
 * flags between calls. A frame takes render() and then swap(); render() also tells the renderer
 * how old the pixels in the window's buffer are, by the way findBufferAge() settled on at opening.
 */
#include "platform/desktop/DesktopWindow.hpp"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#ifdef __EMSCRIPTEN__
#include "platform/web/WebDownload.hpp"
#endif

namespace zibu::rt {

namespace {

// Used both to start and to quit: SDL counts the users of each subsystem, so the two sets must
// match.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

#ifndef __EMSCRIPTEN__
// The few EGL calls and names asked for through SDL, which loaded EGL itself where it uses it.
using EglGetCurrentDisplay = void* (*)();
using EglGetCurrentSurface = void* (*)(std::int32_t readDraw);
using EglQuerySurface = unsigned (*)(void* display, void* surface, std::int32_t attribute,
                                     std::int32_t* value);
using EglQueryString = const char* (*)(void* display, std::int32_t name);
// Values fixed by the EGL standard and its buffer age extension, written out because no EGL header
// is included here.
constexpr std::int32_t kEglDraw = 0x3059, kEglExtensions = 0x3055, kEglTextureFormat = 0x3080,
                       kEglBufferAge = 0x313D;

// The bytes are copied because standard C++ does not promise a cast from an object pointer to a
// function pointer. A call that SDL cannot find comes back null, which findBufferAge() checks
// before using it.
template <class F>
F sdlCall(const char* name) {
    void* p = SDL_GL_GetProcAddress(name);
    F f = nullptr;
    static_assert(sizeof f == sizeof p);
    std::memcpy(&f, &p, sizeof f);
    return f;
}

// Spaces are put round both the list and the word so that only a whole name matches:
// "EGL_EXT_buffer" is not found in a list that holds just "EGL_EXT_buffer_age". The first and last
// names match too, thanks to the added ends.
bool hasWord(const char* list, const std::string& word) {
    if (!list) return false;
    const std::string all = std::string(" ") + list + " ";
    return all.find(" " + word + " ") != std::string::npos;
}
#endif

// Stick travel past which it counts as the cross held that way, and back under which it lets go.
constexpr int kStickOn = 16000, kStickOff = 9000;

// Null for a button without a name here, such as the shoulder buttons; translate() then drops the
// event.
const char* padButtonName(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return "PadA";
        case SDL_CONTROLLER_BUTTON_B: return "PadB";
        case SDL_CONTROLLER_BUTTON_X: return "PadX";
        case SDL_CONTROLLER_BUTTON_Y: return "PadY";
        case SDL_CONTROLLER_BUTTON_START: return "PadStart";
        case SDL_CONTROLLER_BUTTON_BACK: return "PadBack";
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return "PadUp";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "PadDown";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "PadLeft";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "PadRight";
        default: return nullptr;
    }
}

// Gives DesktopEvent's numbering, which differs from SDL's, where the middle button comes before
// the right. The extra side buttons give -1, and translate() drops them.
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
    // Going on would overwrite the handles of the open window and leave nothing to close it with.
    if (window_) {
        error = "the window is already open";
        return false;
    }
    // Checked before SDL is started, so this return has nothing to undo.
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
    // Pads are a bonus: without them the keyboard, mouse and touch still play.
    padsStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!padsStarted_) log_.info(std::string("Window: no game controllers (") + SDL_GetError() + ")");
#ifdef __EMSCRIPTEN__
    // A page draws with WebGL 2, which is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Frames are drawn in the renderer's own buffers; the window only shows them.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (def.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    // The GL attributes above have to be set by now: SDL reads the buffer ones when it makes the
    // window and the version and profile when it makes the context.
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
    // The swap interval belongs to the current context, hence after SDL_GL_MakeCurrent. A display
    // that refuses it still gets a window, only without the sync.
    if (def.vsync && SDL_GL_SetSwapInterval(1) != 0) log_.info("Window: no vertical sync on this display");
    if (!def.vsync) SDL_GL_SetSwapInterval(0);
    // Needs the context to be current too, as it asks EGL for the current display and surface.
    findBufferAge();

    try {
        // The renderer can fail in two ways, by throwing from its constructor or by returning
        // false from init(); both end as a message in error with everything closed again.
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
    // Read before the saver is turned off, so close() can put back what was there. The hint set
    // before SDL's start matters here: without it SDL turns the saver off itself and this would
    // read false.
    screenSaverWasOn_ = SDL_IsScreenSaverEnabled() == SDL_TRUE;
    SDL_DisableScreenSaver();
    const glm::ivec2 px = drawableSize();
    log_.info("Window: " + std::to_string(def.width) + "x" + std::to_string(def.height) + ", drawn at " +
              std::to_string(px.x) + "x" + std::to_string(px.y) + " pixels, " +
              reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + " (" + SDL_GetCurrentVideoDriver() +
              ")" +
              (keepsPixels_ ? ", its buffer kept from frame to frame"
               : asksAge_   ? ", its buffer's age told"
                            : ""));
    return true;
}

void DesktopWindow::close() {
    // The renderer deletes its GL objects in whichever context is current, so this one is made
    // current first. The order then runs backwards from open(): renderer, context, window, and SDL
    // last.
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
    // The next window starts as shown and focused, the state translate() compares the first events
    // with.
    hidden_ = unfocused_ = false;
    // Pads are closed while their subsystem is still running, since quitting it would leave these
    // pointers dangling.
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
    pads_.clear();
    sticks_.clear();
    if (padsStarted_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        padsStarted_ = false;
    }
    if (sdlStarted_) {
        SDL_QuitSubSystem(kSubsystems);
        sdlStarted_ = false;
        // A mask of 0 asks for all subsystems, so SDL is shut down whole only when no other part
        // of the program still uses one, such as sound.
        if (SDL_WasInit(0) == 0) SDL_Quit();
    }
}

glm::ivec2 DesktopWindow::drawableSize() const {
    if (!window_) return {0, 0};
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // Falls back on the window's own size when SDL gives no drawable size, which is right where
    // one window unit is one pixel.
    if (w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

glm::vec2 DesktopWindow::toPixels(float windowX, float windowY) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const glm::ivec2 px = drawableSize();
    // The scale differs from 1 on a high-density display. With an 800x600 window drawn at
    // 1600x1200, the point (10, 0) becomes (21, 1199): 10.5 * 2 across, and 1200 - 0.5 * 2 up from
    // the bottom. A window without a size is scaled by 1 instead of dividing by zero.
    const float sx = ww > 0 ? static_cast<float>(px.x) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(px.y) / static_cast<float>(wh) : 1.0f;
    // The middle of the pointed pixel, counted from the bottom: the top row is just under the height.
    return {(windowX + 0.5f) * sx, static_cast<float>(px.y) - (windowY + 0.5f) * sy};
}

// Maps SDL's pair of touch device and finger to a small id. With claim, an unknown finger is given
// an id and keeps it; without claim, a known one is returned and forgotten, which is how a lifted
// finger frees its id. A finger unknown at its release gets the lowest free id, and nothing is
// stored.
int DesktopWindow::fingerSlot(std::int64_t touch, std::int64_t finger, bool claim) {
    const auto key = std::make_pair(touch, finger);
    auto it = fingers_.find(key);
    if (it != fingers_.end()) {
        const int id = it->second;
        if (!claim) fingers_.erase(it);
        return id;
    }
    int id = 0;
    // Leaves through the break, before ++id, so id stays on the free number. With ids 0 and 2 in
    // use, 0 is taken, 1 is not, and 1 is the answer.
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

std::vector<DesktopEvent> DesktopWindow::waitEvents(int timeoutMs) {
    std::vector<DesktopEvent> out;
    if (!window_) return out;
    SDL_Event e;
#ifdef __EMSCRIPTEN__
    // A page cannot wait here: its events come only between the browser's turns, which already
    // pace a paused game (and stop with a hidden tab).
    (void)timeoutMs;
#else
    // The event that ends the wait is already off SDL's queue, so it is translated here and the
    // loop below takes the rest. A negative timeout would make SDL wait without end, so it counts
    // as 0.
    if (SDL_WaitEventTimeout(&e, std::max(timeoutMs, 0)) != 0) translate(e, out);
#endif
    while (SDL_PollEvent(&e)) translate(e, out);
    return out;
}

bool DesktopWindow::setFullscreen(bool on, std::string* error) {
    if (!window_) return false;
    // The desktop kind of fullscreen keeps the display's current mode and stretches the window
    // over it.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    return true;
}

bool DesktopWindow::fullscreen() const {
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this one test
    // covers what setFullscreen() asks for.
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void DesktopWindow::setIcon(const PixelImage& image) {
    if (!window_ || image.empty()) return;
    // The surface borrows the image's pixels, so the image must outlive it; SDL makes its own copy
    // for the icon, and the surface can go right after. Rows are taken as packed, 4 bytes a pixel:
    // 128 bytes for a width of 32. The const_cast is there because SDL's parameter is not const.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                           image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
}

void DesktopWindow::setScreenSaverAllowed(bool allowed) {
    if (!window_) return;
    // Allowing only gives back a saver that was on before the window opened; one the player had
    // turned off stays off.
    if (allowed && screenSaverWasOn_)
        SDL_EnableScreenSaver();
    else if (!allowed)
        SDL_DisableScreenSaver();
}

std::uint32_t DesktopWindow::windowId() const {
    return window_ ? SDL_GetWindowID(window_) : 0;
}

void DesktopWindow::stickMoved(std::int32_t pad, int axis, int value, std::vector<DesktopEvent>& out) {
    // A stick axis not seen before starts as 0, the centre.
    int& was = sticks_[{pad, axis}];
    // Two thresholds keep a stick resting near one of them from flickering. Going 17000, 12000,
    // 8000 reads as held, still held (between the two, so the old direction stays) and let go.
    // From the centre, 12000 alone presses nothing.
    const int now = value > kStickOn ? 1 : value < -kStickOn ? -1 : std::abs(value) < kStickOff ? 0 : was;
    if (now == was) return;
    const bool horizontal = axis == SDL_CONTROLLER_AXIS_LEFTX;
    auto name = [&](int dir) {
        return horizontal ? (dir < 0 ? "PadLeft" : "PadRight") : (dir < 0 ? "PadUp" : "PadDown");
    };
    DesktopEvent d;
    d.kind = DesktopEvent::Kind::Key;
    // The old direction is let go before the new one is pressed, so a jump from full left to full
    // right gives "PadLeft" up and then "PadRight" down, and the two are not held together.
    if (was != 0) {
        d.keyName = name(was);
        d.down = false;
        out.push_back(d);
    }
    if (now != 0) {
        d.keyName = name(now);
        d.down = true;
        out.push_back(d);
    }
    was = now;
}

// A case that breaks out of the switch has its event added at the end; one that returns adds
// nothing there. Stick movement takes the second way, because stickMoved() adds its own events, up
// to two of them.
void DesktopWindow::translate(const SDL_Event& e, std::vector<DesktopEvent>& out) {
    DesktopEvent d;
    switch (e.type) {
        case SDL_QUIT:
            d.kind = DesktopEvent::Kind::Quit;
            break;
        case SDL_WINDOWEVENT: {
            using K = DesktopEvent::Kind;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    d.kind = K::Resize;
                    // Asked afresh, because the event carries the size in window units and Resize
                    // promises pixels.
                    const glm::ivec2 px = drawableSize();
                    d.width = px.x;
                    d.height = px.y;
                    break;
                }
                // Changes only: a new window is taken as shown and focused, whatever it says first.
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_FOCUS_LOST: {
                    const bool lost = e.window.event == SDL_WINDOWEVENT_FOCUS_LOST;
                    if (lost == unfocused_) return;
                    unfocused_ = lost;
                    d.kind = lost ? K::FocusLost : K::FocusGained;
                    break;
                }
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN: {
                    const bool hidden = e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                                        e.window.event == SDL_WINDOWEVENT_HIDDEN;
                    // Several SDL events can tell of the same change, such as minimised and then
                    // hidden; only the first one gets through.
                    if (hidden == hidden_) return;
                    hidden_ = hidden;
                    d.kind = hidden ? K::Hidden : K::Shown;
                    break;
                }
                default:
                    return;
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED: {
            if (!padsStarted_) return;
            // Here which is the device's index, while in the removal and movement events it is the
            // instance id. The pads are therefore kept under the id asked for below, not under
            // which.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                const auto id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                // A pad that is already listed has been opened twice; SDL counts openings, so this
                // close drops only the extra one.
                if (!pads_.emplace(id, pad).second) {
                    SDL_GameControllerClose(pad);
                } else {
                    const char* n = SDL_GameControllerName(pad);
                    log_.info(std::string("Game controller: ") + (n ? n : "unnamed"));
                }
            }
            return;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = pads_.find(e.cdevice.which);
            if (it == pads_.end()) return;
            SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
            pads_.erase(it);
            // Whatever it held is let go.
            for (int axis : {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY})
                stickMoved(e.cdevice.which, axis, 0, out);
            return;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const char* name = padButtonName(e.cbutton.button);
            if (!name) return;
            d.kind = DesktopEvent::Kind::Key;
            d.keyName = name;
            d.down = e.type == SDL_CONTROLLERBUTTONDOWN;
            break;
        }
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                stickMoved(e.caxis.which, e.caxis.axis, e.caxis.value, out);
            return;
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
            // Anything but a release claims an id, so a finger first heard of through a move gets
            // one as well.
            d.finger = fingerSlot(e.tfinger.touchId, e.tfinger.fingerId, e.type != SDL_FINGERUP);
            // Finger positions are fractions of the window.
            const glm::ivec2 px = drawableSize();
            // SDL counts from the top, so y is turned over: 0.25 down a drawable 1200 high gives
            // 900. The clamp keeps a touch reported slightly outside the window on its edge.
            d.x = std::clamp(e.tfinger.x, 0.0f, 1.0f) * static_cast<float>(px.x);
            d.y = (1.0f - std::clamp(e.tfinger.y, 0.0f, 1.0f)) * static_cast<float>(px.y);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            d.kind = DesktopEvent::Kind::Key;
            // Named after the key's meaning in the current layout, not its place on the keyboard.
            // SDL gives an empty text, not null, for a key without a name.
            d.keyName = SDL_GetKeyName(e.key.keysym.sym);
            d.down = e.type == SDL_KEYDOWN;
            d.repeat = e.key.repeat != 0;
            d.alt = (e.key.keysym.mod & KMOD_ALT) != 0;
            d.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
            break;
        default:
            return;
    }
    out.push_back(std::move(d));
}

void DesktopWindow::render(Engine& engine) {
    if (!window_ || !renderer_) return;
    // Made current for each frame, since other code may have switched contexts on this thread in
    // between.
    SDL_GL_MakeCurrent(window_, context_);
    const glm::ivec2 px = drawableSize();
    gl::FrameOptions o;
    o.windowAge = bufferAge();
    renderer_->render(engine, px.x, px.y, o);
    renderer_->present(0, px.x, px.y);
}

void DesktopWindow::findBufferAge() {
    // Cleared first, so each early return below leaves bufferAge() answering 0.
    keepsPixels_ = asksAge_ = false;
    eglCurrentDisplay_ = eglCurrentSurface_ = eglQuerySurface_ = nullptr;
#ifndef __EMSCRIPTEN__
    // Only drivers that draw through EGL are asked: elsewhere (GLX) EGL's calls are not SDL's.
    const char* name = SDL_GetCurrentVideoDriver();
    const std::string driver = name ? name : "";
    if (driver != "offscreen" && driver != "wayland" && driver != "kmsdrm") return;
    const auto display = sdlCall<EglGetCurrentDisplay>("eglGetCurrentDisplay");
    const auto surface = sdlCall<EglGetCurrentSurface>("eglGetCurrentSurface");
    const auto query = sdlCall<EglQuerySurface>("eglQuerySurface");
    const auto extensions = sdlCall<EglQueryString>("eglQueryString");
    if (!display || !surface || !query || !extensions) return;
    void* d = display();
    void* w = surface(kEglDraw);
    if (!d || !w) return;
    // Only a pbuffer answers what texture it would make; a window's surface leaves the value as
    // it was. A pbuffer is what SDL's offscreen driver draws in, and a swap leaves it alone.
    std::int32_t format = -1;
    // -1 is no texture format, so a changed value shows that the surface answered.
    keepsPixels_ = query(d, w, kEglTextureFormat, &format) != 0 && format != -1;
    asksAge_ = !keepsPixels_ && hasWord(extensions(d, kEglExtensions), "EGL_EXT_buffer_age");
    // Stored under one general function type, which must be cast back to the real one before a
    // call, as bufferAge() does.
    eglCurrentDisplay_ = reinterpret_cast<EglCall>(display);
    eglCurrentSurface_ = reinterpret_cast<EglCall>(surface);
    eglQuerySurface_ = reinterpret_cast<EglCall>(query);
#endif
}

int DesktopWindow::bufferAge() const {
    // The age counts frames: 1 means the buffer still holds the frame shown last, 2 the one before
    // it, and 0 that nothing can be said of its contents. Every failure below therefore answers 0.
    if (keepsPixels_) return 1;
#ifdef __EMSCRIPTEN__
    return 0;  // a page's canvas is not kept once shown
#else
    if (!asksAge_) return 0;
    const auto display = reinterpret_cast<EglGetCurrentDisplay>(eglCurrentDisplay_);
    const auto surface = reinterpret_cast<EglGetCurrentSurface>(eglCurrentSurface_);
    const auto query = reinterpret_cast<EglQuerySurface>(eglQuerySurface_);
    // Asked each frame, of the surface current now: SDL may make it again (a resize).
    std::int32_t age = 0;
    void* d = display();
    void* w = surface(kEglDraw);
    if (!d || !w || query(d, w, kEglBufferAge, &age) == 0) return 0;
    return std::max(age, 0);
#endif
}

// Shows what render() drew in the back buffer; until then the window keeps its earlier picture.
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
    // An empty image stands both for a closed window and for a renderer with no pixels to give.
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
    // Leaves the interface out by drawing the scene anew through capture(), where screenshot()
    // takes the frame already drawn.
    o.interface = false;
    const PixelImage img = renderer_->capture(engine, px.x, px.y, o);
    if (img.empty()) {
        if (error) *error = "the scene could not be drawn";
        return false;
    }
#ifdef __EMSCRIPTEN__
    // A page's photo is the player's only once the browser downloads it.
    if (!writePng(path, img, error)) return false;
    web::offerDownload(path);
    return true;
#else
    return writePng(path, img, error);
#endif
}

}  // namespace zibu::rt
