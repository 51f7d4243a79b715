#pragma once
#include "platform/runtime/Component.hpp"
#include "shop/CategoriaTienda.hpp"

namespace zibu {

namespace rt {
struct Text;
}
class ControladorChZibu;
class ControladorTiendaItems;
class ControladorUITienda;
class TiendaItemsSeleccion;

// The shop's texts: the player's stars and moons of the selected item's grade, the selected item's
// prices and name, and how many of the selected food the player holds.
class UITiendaTextoDatos : public rt::ComponentOf<UITiendaTextoDatos> {
  public:
    ZIBU_COMPONENT(UITiendaTextoDatos)

    TiendaItemsSeleccion* tiendaItemsSeleccion = nullptr;
    ControladorTiendaItems* controladorTiendaItems = nullptr;
    ControladorUITienda* controladorUITienda = nullptr;
    ControladorChZibu* controladorChZibu = nullptr;

    rt::Text* textoDineroTotal = nullptr;
    rt::Text* textoLunasTotal = nullptr;
    rt::Text* textoNombreItems = nullptr;
    rt::Text* textoPrecio1 = nullptr;
    rt::Text* textoPrecio2 = nullptr;
    rt::Text* textoCantidadAlimento = nullptr;

    void start() override;
    void onEnable() override;
    void update() override;

    void Dinero();
    void Luna();
    void CantidadAlimentos();
    void NombreItems();

  private:
    Categoria seccionNombrada_ = Categoria::Ninguna;
};

}  // namespace zibu
