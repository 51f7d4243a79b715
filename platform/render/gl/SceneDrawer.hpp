#pragma once
#include <epoxy/gl.h>

#include <glm/mat4x4.hpp>
#include <string>
#include <vector>

#include "platform/render/gl/GlProgram.hpp"
#include "platform/render/gl/GlResources.hpp"
#include "platform/runtime/Engine.hpp"

namespace zibu::rt::gl {

// Draws the 3D part of a frame from the main camera: the sky, the opaque meshes, the transparent
// ones back to front, then the particles; shadows from the main light.
class SceneDrawer {
  public:
    SceneDrawer(GlMeshes& meshes, GlPictures& pictures, int shadowMapSize)
        : meshes_(meshes), pictures_(pictures), shadowSize_(shadowMapSize) {}
    ~SceneDrawer();
    SceneDrawer(const SceneDrawer&) = delete;
    SceneDrawer& operator=(const SceneDrawer&) = delete;

    bool init(std::string& error);
    // Clears and fills the bound framebuffer of width x height pixels.
    void draw(Engine& engine, int width, int height);

  private:
    struct Lighting;
    struct MeshItem;
    void drawSky(const glm::mat4& viewProjection, const Lighting& l);
    // Fills the shadow map; false when nothing casts a shadow.
    bool drawShadows(const std::vector<MeshItem>& items, const Lighting& l, glm::vec3 focus,
                     glm::mat4& lightViewProjection, float& texelWorld);
    void drawMeshes(const std::vector<MeshItem>& items, bool transparent);
    void drawParticles(const Scene& scene, const glm::mat4& view, const glm::mat4& viewProjection);

    GlMeshes& meshes_;
    GlPictures& pictures_;
    int shadowSize_;
    GlProgram mesh_, depth_, sky_, particles_;
    GLuint emptyVao_ = 0;
    GLuint shadowFbo_ = 0, shadowMap_ = 0;
    GLuint particleVao_ = 0, particleVbo_ = 0;
    std::vector<float> particleVertices_;
};

}  // namespace zibu::rt::gl
