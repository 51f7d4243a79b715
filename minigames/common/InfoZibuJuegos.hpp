#pragma once
#include <string>
#include <vector>

#include "platform/runtime/Component.hpp"

namespace zibu {

namespace rt {
struct Button;
}
class ControladorEventos;
class ControladorUIJuegos;

// A minigame button of the panel: choosing it makes its map number the panel's choice. A button
// tied to events shows only while one of them is on.
class InfoZibuJuegos : public rt::ComponentOf<InfoZibuJuegos> {
  public:
    ZIBU_COMPONENT(InfoZibuJuegos)

    int numMapaJuego = 1;
    std::vector<std::string> evento;
    rt::Button* boton = nullptr;
    ControladorEventos* controladorEventos = nullptr;
    ControladorUIJuegos* controladorUIJuegos = nullptr;

    void start() override;
    void ClicBoton();
};

}  // namespace zibu
