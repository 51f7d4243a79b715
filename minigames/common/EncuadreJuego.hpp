#pragma once
#include <cstdint>
#include <glm/vec3.hpp>

#include "platform/runtime/Component.hpp"

namespace zibu {

namespace rt {
class Camera;
class Scene;
}  // namespace rt

// The minigames' rule for any window shape: the camera fits the play area. Put on the camera's rig
// (the camera itself is a child at the rig's origin, so that a camera shake can move it locally);
// every frame the rig stands back along its own +Z, looking at `centro`, until a rectangle of
// `ancho` by `alto` around `centro` on the view plane fits the screen, never nearer than
// `distanciaMinima`. On wide screens the height binds, on tall ones the width: the field of view
// stays, so nothing is stretched, and whatever the shape the whole play area is on screen.
class EncuadreJuego : public rt::ComponentOf<EncuadreJuego> {
  public:
    ZIBU_COMPONENT(EncuadreJuego)

    glm::vec3 centro{0.0f};
    float ancho = 24.0f;
    float alto = 13.5f;
    float distanciaMinima = 10.0f;
    // Where the play area sits when the screen is taller than it needs: 0 in the middle, -1 at the
    // bottom (the spare room goes above it), 1 at the top.
    float anclajeVertical = 0.0f;

    // The rig's distance from the centre for the current screen, and how much farther that is than
    // the nearest allowed (what objects placed by depth in front of the camera add to keep their place).
    float distancia() const { return distancia_; }
    float distanciaExtra() const { return distancia_ - distanciaMinima; }

    // Places the rig for the current screen; also done every frame.
    void encuadrar();
    void awake() override { encuadrar(); }
    void update() override { encuadrar(); }

  private:
    // What the placement was worked out from: while it and the rig's world placement stay, the rig
    // stays where it was put.
    struct Entrada {
        bool conCamara = false;
        float campo = 0.0f, w = 0.0f, h = 0.0f;
        glm::vec3 centro{0.0f};
        float ancho = 0.0f, alto = 0.0f, distanciaMinima = 0.0f, anclajeVertical = 0.0f;
        bool operator==(const Entrada&) const = default;
    };
    float distancia_ = 0.0f;
    const rt::Camera* camara_ = nullptr;  // found again whenever the scene's structure changed
    const rt::Scene* escena_ = nullptr;   // of that search (a copy of the rig searches its own)
    std::uint64_t versionEstructura_ = 0;
    bool colocado_ = false;
    Entrada entrada_;
    std::uint64_t versionRig_ = 0;  // the rig's world version once placed
};

}  // namespace zibu
