/*
 * Places an object each frame at a point on the screen's edge, turned into a world position by the
 * main camera.
 */
#include "minigames/common/PosicionSegunCamara.hpp"

#include "minigames/common/EncuadreJuego.hpp"
#include "platform/render/Camera.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu {

void PosicionSegunCamara::update() {
    const float w = static_cast<float>(engine().screenWidth());
    const float h = static_cast<float>(engine().screenHeight());
    float x = 0.0f, y = 0.0f;
    // The first flag set wins, in this order. Screen y runs from 0 at the bottom, and with no flag
    // the object stays put.
    if (arriba) {
        x = w * 0.5f;
        y = h;
    } else if (abajo) {
        x = w * 0.5f;
    } else if (izquierda) {
        y = h * 0.5f;
    } else if (derecha) {
        x = w;
        y = h * 0.5f;
    } else {
        return;
    }
    const rt::Camera* camara = rt::Camera::main(scene());
    if (!camara) return;
    const float profundidad = distanciaCamara + (encuadre ? encuadre->distanciaExtra() : 0.0f);
    gameObject().setWorldPosition(camara->screenToWorldPoint(x, y, profundidad) + desplazamiento);
}

}  // namespace zibu
