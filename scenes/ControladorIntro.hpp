#pragma once
#include <cstdint>

#include "platform/runtime/Component.hpp"

namespace zibu {

// The intro scene: reads the saved language for its texts and goes on to the home scene.
class ControladorIntro : public rt::ComponentOf<ControladorIntro> {
  public:
    ZIBU_COMPONENT(ControladorIntro)

    float tiempoEspera = 5.0f;
    std::int32_t seleccionIdioma = 0;

    void awake() override;
    void CargarDatosZibu();
    void cargarNivel();
    void activarAutentificador();
    void despuesInicioSesion();
    rt::Routine tiempoIntro();
    void cancelarInicioSesion();
};

}  // namespace zibu
