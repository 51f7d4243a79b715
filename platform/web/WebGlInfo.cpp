// The web build's glGetString (see cmake/web/include/epoxy/gl.h): WebGL names its renderer
// "WebKit WebGL" whatever draws it; the browser's debug extension tells the real one, so that the
// log says what drew and the renderer knows a software rasteriser (SwiftShader) when it gets one.
#include <GLES3/gl3.h>
#include <emscripten.h>

#include <cstdlib>
#include <string>

// clang-format off
EM_JS(char*, zibuUnmaskedRenderer, (), {
    var gl = typeof GLctx !== 'undefined' ? GLctx : null;
    var info = gl && gl.getExtension('WEBGL_debug_renderer_info');
    var name = info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : '';
    if (!name) return 0;
    var bytes = lengthBytesUTF8(name) + 1, out = _malloc(bytes);
    stringToUTF8(name, out, bytes);
    return out;
});
// clang-format on

extern "C" const GLubyte* zibuWebGlString(GLenum name) {
    if (name == GL_RENDERER) {
        // Asked once: the context does not change its renderer.
        static const std::string renderer = [] {
            char* unmasked = zibuUnmaskedRenderer();
            std::string r = unmasked ? unmasked : "";
            free(unmasked);
            return r;
        }();
        if (!renderer.empty()) return reinterpret_cast<const GLubyte*>(renderer.c_str());
    }
    return glGetString(name);
}
