#pragma once
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/render/gl/GlRenderer.hpp"

namespace zibu::test {

// An OpenGL 3.3 core context on SDL's offscreen driver (Mesa's software renderer), no display needed,
// with a window (a pbuffer) of width x height pixels.
class GlContext {
  public:
    explicit GlContext(int width = 64, int height = 64) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error_ = SDL_GetError();
            return;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        window_ = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window_) context_ = SDL_GL_CreateContext(window_);
        if (!context_) error_ = SDL_GetError();
    }
    ~GlContext() {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    bool ok() const { return context_ != nullptr; }
    void swap() { SDL_GL_SwapWindow(window_); }
    const std::string& error() const { return error_; }

  private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::string error_;
};

// With ZIBU_TEST_SHOTS=DIR, tests leave their frames there as PNG files to look at.
inline void keepShot(const rt::PixelImage& img, const std::string& name) {
    if (const char* dir = std::getenv("ZIBU_TEST_SHOTS"))
        rt::writePng(std::filesystem::path(dir) / (name + ".png"), img);
}

}  // namespace zibu::test
