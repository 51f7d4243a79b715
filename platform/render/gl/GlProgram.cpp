/*
 * Compiles and links a vertex and fragment shader pair and sets its uniforms by name. The source
 * text of the last successful build is kept, so a program deleted to save memory is rebuilt by the
 * next use(). A rebuilt program starts with default uniform values, so values set before the
 * release have to be set again.
 */
#include "platform/render/gl/GlProgram.hpp"

#include <glm/gtc/type_ptr.hpp>
#include <string_view>
#include <vector>

namespace zibu::rt::gl {

namespace {

// The shaders are written as GLSL 3.30 core; an OpenGL ES 3.0 context (WebGL 2 in a browser) takes
// the same source as GLSL ES 3.00, with the precisions ES asks for (GL_ES is defined there, for the
// few lines that differ).
std::string forContext(const char* source) {
    static constexpr std::string_view kDesktop = "#version 330 core";
    const std::string_view s(source);
    // A source that does not start with the desktop version line is passed on unchanged, even on
    // ES.
    if (epoxy_is_desktop_gl() || s.substr(0, kDesktop.size()) != kDesktop) return std::string(s);
    return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
           "precision highp sampler2DShadow;" +
           std::string(s.substr(kDesktop.size()));
}

// Returns 0 on failure with the log in error; build then puts the program's name in front.
GLuint compile(GLenum type, const char* source, std::string& error) {
    const GLuint s = glCreateShader(type);
    const std::string text = forContext(source);
    const char* const texts[] = {text.c_str()};
    glShaderSource(s, 1, texts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return s;
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // At least one zeroed byte, so data() is a terminated string even when the driver has no log.
    std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1));
    glGetShaderInfoLog(s, len, nullptr, log.data());
    error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(s);
    return 0;
}

}  // namespace

GlProgram::~GlProgram() {
    release();
}

void GlProgram::release() {
    if (id_) glDeleteProgram(id_);
    id_ = 0;
    locations_.clear();
}

bool GlProgram::build(const char* name, const char* vertexSource, const char* fragmentSource,
                      std::string& error) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) {
        error = std::string(name) + ": " + error;
        return false;
    }
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        // The vertex shader already exists and would leak without this.
        glDeleteShader(vs);
        error = std::string(name) + ": " + error;
        return false;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Detached before deleting, or the driver keeps each shader's compiled form as long as the
    // program lives.
    glDetachShader(p, vs);
    glDetachShader(p, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1));
        glGetProgramInfoLog(p, len, nullptr, log.data());
        error = std::string(name) + ": link: " + log.data();
        glDeleteProgram(p);
        return false;
    }
    // The old program is replaced only once the new one has linked, so a failed build leaves the
    // previous one usable.
    if (id_) glDeleteProgram(id_);
    id_ = p;
    // Locations belong to one linked program; another may number its uniforms differently.
    locations_.clear();
    if (name_ != name) name_ = name;
    if (vertex_ != vertexSource) vertex_ = vertexSource;
    if (fragment_ != fragmentSource) fragment_ = fragmentSource;
    return true;
}

void GlProgram::use() {
    used_ = true;
    if (!id_ && !fragment_.empty()) {
        // Built before from these sources: a failure now is the driver's (out of memory).
        std::string error;
        // Copies, so that the pointers passed do not refer to members build may assign to.
        const std::string name = name_, vertex = vertex_, fragment = fragment_;
        build(name.c_str(), vertex.c_str(), fragment.c_str(), error);
    }
    glUseProgram(id_);
}

// Relies on watch() to clear the flag: a program used since then stays, and one not built has
// nothing to release.
bool GlProgram::letGoIfUnused() {
    if (!id_ || used_) return false;
    release();
    return true;
}

GLint GlProgram::location(const char* name) {
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    // A name that is not an active uniform gives -1, which is cached too; GL ignores writes to -1,
    // so setting such a name does nothing.
    const GLint loc = glGetUniformLocation(id_, name);
    locations_.emplace(name, loc);
    return loc;
}

// The set overloads write to whichever program is current in GL, so use() on this object must come
// first.
void GlProgram::set(const char* name, int v) {
    glUniform1i(location(name), v);
}
void GlProgram::set(const char* name, float v) {
    glUniform1f(location(name), v);
}
void GlProgram::set(const char* name, glm::vec2 v) {
    glUniform2fv(location(name), 1, glm::value_ptr(v));
}
void GlProgram::set(const char* name, glm::vec3 v) {
    glUniform3fv(location(name), 1, glm::value_ptr(v));
}
void GlProgram::set(const char* name, glm::vec4 v) {
    glUniform4fv(location(name), 1, glm::value_ptr(v));
}
void GlProgram::set(const char* name, const glm::mat3& m) {
    // No transpose: glm stores matrices by column, as GL reads them.
    glUniformMatrix3fv(location(name), 1, GL_FALSE, glm::value_ptr(m));
}
void GlProgram::set(const char* name, const glm::mat4& m) {
    glUniformMatrix4fv(location(name), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace zibu::rt::gl
