#pragma once
#include <array>
#include <nlohmann/json_fwd.hpp>
#include <vector>

namespace zibu {

namespace rt {
class Scene;
class SceneObject;
}  // namespace rt
struct CatalogoTienda;
class ControladorUIMenuPrincipal;
class ControladorUITienda;
class TiendaItemsSeleccion;

// What the shop panel's builder made that the rest of the shop's part wires up.
struct InterfazTienda {
    TiendaItemsSeleccion* catalogo = nullptr;
    ControladorUITienda* panel = nullptr;
    rt::SceneObject* ventanaPreview = nullptr;  // the clear part of the panel where the preview stands
};

// Fills the home menu's shop panel "interfazMenuTienda": the shop's controllers, the section tabs,
// the item buttons of the five sections ("InfoZibuSkins_3", "InfoZibuAcc1_2"...) with their
// markers, the money and price cards with their star and moon icons, and the action button
// "ClicComprar" with its three faces and its hold bar.
InterfazTienda construirInterfazTienda(rt::Scene& escena, ControladorUIMenuPrincipal& menu,
                                       const CatalogoTienda& catalogo, const nlohmann::json& modelos,
                                       const nlohmann::json& textos);

}  // namespace zibu
