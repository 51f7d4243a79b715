#pragma once
#include <glm/vec4.hpp>
#include <vector>

#include "platform/runtime/Component.hpp"

namespace zibu {

namespace rt {
class Camera;
class SceneObject;
}  // namespace rt

// Keeps the shop's turning previews standing in the panel's clear window, sized to it, whatever the
// window's shape: placed again whenever the window's rectangle on screen or the camera's view changes.
class SeguirVentana : public rt::ComponentOf<SeguirVentana> {
  public:
    ZIBU_COMPONENT(SeguirVentana)
    struct Modelo {
        rt::SceneObject* objeto = nullptr;
        float alturaModelo = 1.0f;  // world units, at scale 1
        float relleno = 1.0f;       // share of the window's height it fills
    };
    std::vector<Modelo> modelos;
    // Opaque cards behind the models, filling the window (and a margin in pixels round it), so the
    // window reads as a framed picture rather than a hole in the panel.
    struct Fondo {
        rt::SceneObject* objeto = nullptr;  // with a MeshRenderer whose rounded box is sized here
        float profundidad = 6.0f;           // along the view, beyond the models
        float margen = 0.0f;
        float esquina = 24.0f;  // corner radius, pixels
    };
    std::vector<Fondo> fondos;
    const rt::SceneObject* ventana = nullptr;
    const rt::Camera* camara = nullptr;

    void update() override { colocar(); }
    void colocar();

  private:
    glm::vec4 visto_{-1.0f};
    float campo_ = -1.0f;
};

}  // namespace zibu
