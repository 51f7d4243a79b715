#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/Ray.hpp"
#include "platform/runtime/Component.hpp"

namespace zibu::rt {

struct CameraDef {
    float fieldOfView = 60.0f;  // vertical, degrees, in (0, 180)
    float nearClip = 0.3f;      // > 0
    float farClip = 1000.0f;    // > nearClip
    bool isMain = false;        // the main camera; so is a camera on an object tagged "MainCamera"
};

// A perspective camera at its object's world position, looking down its local -Z with +Y up (as
// glm::quatLookAt orients it). Screen points are pixels with the origin at the bottom left; the
// screen is the engine's screenWidth() x screenHeight(). The object's scale is ignored.
class Camera : public ComponentOf<Camera> {
  public:
    ZIBU_COMPONENT(Camera)
    static constexpr const char* kMainCameraTag = "MainCamera";

    explicit Camera(const CameraDef& def = {});  // throws std::invalid_argument on a bad def

    // The first active, enabled main camera of the scene, then of the surviving objects; null if none.
    static Camera* main(const Scene& scene);

    float fieldOfView() const { return def_.fieldOfView; }
    float nearClip() const { return def_.nearClip; }
    float farClip() const { return def_.farClip; }
    bool isMain() const;
    void setFieldOfView(float degrees);
    void setClipPlanes(float nearClip, float farClip);
    void setMain(bool on);
    void onEnable() override;

    float aspect() const;
    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix() const;

    // From the point on the near plane under the screen point, away from the camera.
    Ray screenPointToRay(float x, float y) const;
    Ray screenPointToRay(glm::vec2 p) const { return screenPointToRay(p.x, p.y); }
    // x, y in pixels; z is the depth in front of the camera along its view axis (negative behind it).
    glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
    // The world point under the screen point at that depth in front of the camera.
    glm::vec3 screenToWorldPoint(float x, float y, float depth) const;

  private:
    static Camera* search(const Scene& scene);
    static void check(const CameraDef& def);
    // The view-space direction under a screen point, at depth 1.
    glm::vec3 viewDirection(float x, float y) const;

    CameraDef def_;
};

}  // namespace zibu::rt
