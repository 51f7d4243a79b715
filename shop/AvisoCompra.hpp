#pragma once
#include <string>
#include <vector>

#include "platform/ui/Widgets.hpp"

namespace zibu {

class ControladorChZibu;
class ControladorUITienda;
class TiendaItemsSeleccion;

// When the player cannot pay for the selected item, the buy face is dimmed and says what is
// missing, instead of a bright button that does nothing.
class AvisoCompra : public rt::ComponentOf<AvisoCompra> {
  public:
    ZIBU_COMPONENT(AvisoCompra)
    rt::Image* cara = nullptr;         // the buy face
    rt::SceneObject* ayuda = nullptr;  // "press and hold", shown when it can be bought
    rt::Text* falta = nullptr;         // what is missing, shown when it cannot
    glm::vec4 colorListo{0.55f, 0.85f, 0.45f, 1.0f}, colorFalta{0.78f, 0.77f, 0.74f, 1.0f};
    // [Spanish, English], with {n} for the amount missing and {g} for the moons' grade.
    std::vector<std::string> faltanEstrellas, faltanLunas;
    TiendaItemsSeleccion* tiendaItemsSeleccion = nullptr;
    ControladorUITienda* controladorUITienda = nullptr;

    void start() override;
    void update() override;

  private:
    ControladorChZibu* controladorChZibu = nullptr;
};

}  // namespace zibu
