#pragma once
#include <glm/vec3.hpp>
#include <string>

#include "platform/runtime/Component.hpp"

namespace zibu {

namespace rt {
class SceneObject;
}
class ControladorMenuJuego;

// Offers the minigame's one collectible at the scores N2, N3 and N5: shows it at (or on) the nearest
// object with a tag, and re-arms 2 s after it was picked up or lost.
class ControladorGeneradorZiridezod : public rt::ComponentOf<ControladorGeneradorZiridezod> {
  public:
    ZIBU_COMPONENT(ControladorGeneradorZiridezod)
    static constexpr double kRearme = 2.0;

    bool zibucitoGenerado = false;
    rt::SceneObject* plantillaZibucito = nullptr;
    bool activarEtiqueta = false;
    bool parentesco = false;
    bool rotacionLocal = false;
    std::string seleccionEtiqueta;
    float tamano = 1.0f;
    glm::vec3 posicionZibucito{0.0f};
    float velocidadZibucito = 0.0f;
    float limiteZibucito = 0.0f;
    bool zibucitoX = false, zibucitoY = false, zibucitoZ = false;

    ControladorMenuJuego* controladorMenuJuego = nullptr;

    bool ZibucitoGenerado() const { return zibucitoGenerado; }
    void ZibucitoGenerado(bool v) { zibucitoGenerado = v; }

    void start() override;
    void update() override;
    void ActivarZibucito();
    void DesactivarGenerador();
    void ZibucitoGeneradoFalse();
    // The axis of the collectible's motion (0 x, 1 y, 2 z), or -1 for none.
    int EjeMovimiento() const;
};

}  // namespace zibu
