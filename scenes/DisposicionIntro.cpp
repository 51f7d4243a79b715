#include "scenes/DisposicionIntro.hpp"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu {

void DisposicionIntro::start() {
    colocar(engine().screenWidth(), engine().screenHeight());
}

void DisposicionIntro::update() {
    if (engine().screenWidth() != ancho_ || engine().screenHeight() != alto_)
        colocar(engine().screenWidth(), engine().screenHeight());
}

void DisposicionIntro::colocar(int ancho, int alto) {
    ancho_ = ancho;
    alto_ = alto;
    if (ancho <= 0 || alto <= 0) return;
    const bool apaisado = ancho >= alto;
    for (auto& l : lugares) {
        if (!l.rect) continue;
        l.rect->anchorMin = l.rect->anchorMax = apaisado ? l.ancho : l.alto;
    }
    if (!camara) return;
    // Moving a camera across its own view moves what it sees, at one depth, by the same amount: so
    // the pet's middle lands on its point of the screen at the distance that gives it its height.
    const float aspecto = static_cast<float>(ancho) / static_cast<float>(alto);
    const float tan = std::tan(glm::radians(campoVertical) * 0.5f);
    const float parte = apaisado ? parteAncho : parteAlto;
    const glm::vec2 punto = apaisado ? puntoAncho : puntoAlto;
    const float distancia = alturaMascota / (parte * 2.0f * tan);
    const float altoVisto = 2.0f * distancia * tan, anchoVisto = altoVisto * aspecto;
    const glm::quat giro = glm::angleAxis(glm::radians(-inclinacion), glm::vec3(1, 0, 0));
    const glm::vec3 atras = giro * glm::vec3(0, 0, 1), derecha = giro * glm::vec3(1, 0, 0),
                    arriba = giro * glm::vec3(0, 1, 0);
    camara->transform().position = centroMascota + atras * distancia +
                                   derecha * ((0.5f - punto.x) * anchoVisto) +
                                   arriba * ((0.5f - punto.y) * altoVisto);
    camara->transform().rotation = giro;
}

}  // namespace zibu
