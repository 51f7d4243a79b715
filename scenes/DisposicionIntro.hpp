#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/ui/Widgets.hpp"

namespace zibu {

// The title screen's arrangement for the shape of the window: wide, the pet stands on the left and
// the title and buttons make a column on the right; tall, the title is on top, the pet in the middle
// and the buttons below. Placed again whenever the window changes shape.
class DisposicionIntro : public rt::ComponentOf<DisposicionIntro> {
  public:
    ZIBU_COMPONENT(DisposicionIntro)

    // An interface object's anchor point (fractions of the canvas) in each arrangement.
    struct Lugar {
        rt::RectUI* rect = nullptr;
        glm::vec2 ancho{0.5f}, alto{0.5f};
    };
    std::vector<Lugar> lugares;

    rt::SceneObject* camara = nullptr;
    float campoVertical = 40.0f;       // the camera's vertical field of view, degrees
    float inclinacion = 12.0f;         // degrees the camera looks down at the pet
    glm::vec3 centroMascota{0.0f, 1.1f, 0.0f};
    float alturaMascota = 2.4f;        // the pet with its antennas, in world units
    // Where the pet's middle goes on screen and what share of the screen's height it fills.
    glm::vec2 puntoAncho{0.28f, 0.47f}, puntoAlto{0.5f, 0.53f};
    float parteAncho = 0.5f, parteAlto = 0.25f;

    void start() override;
    void update() override;

  private:
    void colocar(int ancho, int alto);
    int ancho_ = 0, alto_ = 0;
};

}  // namespace zibu
