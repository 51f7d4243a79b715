#pragma once
// The web build draws with WebGL 2 (OpenGL ES 3.0) straight through emscripten's GL: there is no
// libepoxy to load entry points. These few names stand in for the ones the renderer uses.
#include <GLES3/gl3.h>

#include <cstdio>

// What desktop GL has and ES 3.0 lacks; the renderer takes the ES path where they matter.
#ifndef GL_CLAMP_TO_BORDER
#define GL_CLAMP_TO_BORDER GL_CLAMP_TO_EDGE
#endif
#ifndef GL_TEXTURE_BORDER_COLOR
#define GL_TEXTURE_BORDER_COLOR 0x1004
#endif
#ifndef GL_R16
#define GL_R16 0x822A
#endif

// The renderer's real name rather than WebGL's "WebKit WebGL" (platform/web/WebGlInfo.cpp).
extern "C" const GLubyte* zibuWebGlString(GLenum name);
#define glGetString zibuWebGlString

inline void glDrawBuffer(GLenum buffer) {
    glDrawBuffers(1, &buffer);
}

inline bool epoxy_is_desktop_gl() {
    return false;
}

// "OpenGL ES 3.0 (WebGL 2.0 ...)" -> 30.
inline int epoxy_gl_version() {
    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    if (!v || std::sscanf(v, "OpenGL ES %d.%d", &major, &minor) != 2) return 0;
    return major * 10 + minor;
}
