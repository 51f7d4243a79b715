/*
 * Declares the controller behind the home menu's buttons and need timers. Its scene object
 * pointers are filled by construirInterfazPrincipal, while start() finds the collaborating
 * components. The pet's values stay in ControladorChZibu, so this class holds references and no
 * copy of the needs.
 */
#pragma once
#include "platform/runtime/Component.hpp"

namespace zibu {

namespace rt {
class SceneObject;
}
class GiroMascota;
class ControladorChZibu;
class ControladorTiendaItems;
class ControladorSonidoPrincipal;

// The home menu: switches between the panels, offers the sleep and resurrection buttons when they
// apply, and runs the pet's three need timers on real time while the home scene is loaded.
class ControladorUIMenuPrincipal : public rt::ComponentOf<ControladorUIMenuPrincipal> {
  public:
    ZIBU_COMPONENT(ControladorUIMenuPrincipal)

    static constexpr double kPasoAlimentacion = 20.0;
    static constexpr double kPasoEstamina = 6.0;
    // Shorter than the stamina loss step: a sleeping pet gains six points in the time an awake one
    // loses one.
    static constexpr double kPasoSaludEstamina = 1.0;

    // The eight panels, in the order every switch sets them.
    rt::SceneObject* interfazMenuPrincipal = nullptr;
    rt::SceneObject* interfazMenuInfo = nullptr;
    rt::SceneObject* interfazMenuTienda = nullptr;
    rt::SceneObject* interfazSubMenuAlimentos = nullptr;
    // Counted as a panel because it hangs from the canvas beside the food menu, not inside it.
    rt::SceneObject* botonCerrarAlimentos = nullptr;
    rt::SceneObject* interfazMenuJuegos = nullptr;
    rt::SceneObject* interfazModoFoto = nullptr;
    rt::SceneObject* interfazResurrecion = nullptr;

    // Shop sections and their previews, switched together by MenuTiendaBotonSeccionAlimentos and
    // independent of the panel list.
    rt::SceneObject* seccionSkins = nullptr;
    rt::SceneObject* seccionAcc1 = nullptr;
    rt::SceneObject* seccionAcc2 = nullptr;
    rt::SceneObject* seccionAcc3 = nullptr;
    rt::SceneObject* seccionAlimentos = nullptr;
    rt::SceneObject* previewSkins = nullptr;
    rt::SceneObject* previewAccesorios = nullptr;
    rt::SceneObject* accesorios1 = nullptr;
    rt::SceneObject* accesorios2 = nullptr;
    rt::SceneObject* accesorios3 = nullptr;
    rt::SceneObject* previewAlimentos = nullptr;

    rt::SceneObject* menuPrincipalAbajo = nullptr;
    // The sleep button, not the pet's flag of the same name in ControladorChZibu.
    rt::SceneObject* dormir = nullptr;
    rt::SceneObject* resurreccion = nullptr;

    GiroMascota* chZibuMirarGirar = nullptr;  // the pet's ChZibuMirarGirar
    ControladorChZibu* controladorChZibu = nullptr;
    ControladorTiendaItems* controladorTiendaItems = nullptr;
    ControladorSonidoPrincipal* controladorSonidoPrincipal = nullptr;

    void start() override;
    void update() override;

    void BotonCerrarGeneral();
    void BotonInfo();
    void BotonTienda();
    void BotonMenuJuegos();
    void BotonModoFoto();
    void BotonResurreccion();
    void BotonSubMenuAlimentos();
    void MenuTiendaBotonSeccionAlimentos();
    void BotonDormir();

    rt::Routine DescontarAlimentacion();
    rt::Routine ReducirEstamina();
    rt::Routine AumentarSaludEstamina();

  private:
    // Values index the array in paneles(), and kPaneles, being last, is their count. A new panel
    // goes before it and at the same position in that array.
    enum Panel { Principal, Info, Tienda, Alimentos, CerrarAlimentos, Juegos, Foto, Resurreccion, kPaneles };
    void paneles(std::initializer_list<Panel> mostrados);
    void sonidoMenu();
};

}  // namespace zibu
