#pragma once
#include <epoxy/gl.h>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <unordered_map>

namespace zibu::rt::gl {

// A linked vertex + fragment program; uniforms are looked up once by name. A software renderer holds
// about a megabyte for each linked program, so one a scene does not use can be let go: it is built
// again from the same sources when next used (from the driver's shader cache, where it keeps one).
class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False with the compiler's or linker's message.
    bool build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error);
    void use();
    GLuint id() const { return id_; }
    // Deletes the linked program; build makes it again.
    void release();
    // From a watch on, each use is noted; letting go of an unused program releases it until its
    // next use. True if it went.
    void watch() { used_ = false; }
    bool letGoIfUnused();

    void set(const char* name, int v);
    void set(const char* name, float v);
    void set(const char* name, glm::vec2 v);
    void set(const char* name, glm::vec3 v);
    void set(const char* name, glm::vec4 v);
    void set(const char* name, const glm::mat3& m);
    void set(const char* name, const glm::mat4& m);

  private:
    GLint location(const char* name);
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> locations_;
    std::string name_, vertex_, fragment_;  // of the last build that worked
    bool used_ = false;
};

}  // namespace zibu::rt::gl
