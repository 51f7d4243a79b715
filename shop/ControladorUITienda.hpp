#pragma once
#include <vector>

#include "platform/runtime/Component.hpp"
#include "shop/CategoriaTienda.hpp"

namespace zibu {

namespace rt {
class SceneObject;
struct Image;
}  // namespace rt
class ChZibuItems;
class ControladorChZibu;
class ControladorSonidoPrincipal;
class ControladorTiendaItems;
class TiendaItemsSeleccion;
class UITiendaTextoDatos;

// The shop panel: the one action button with its buy, equip and remove faces and its hold-to-buy
// bar, the price icons of the selected item, and the section tabs with their previews.
class ControladorUITienda : public rt::ComponentOf<ControladorUITienda> {
  public:
    ZIBU_COMPONENT(ControladorUITienda)

    ChZibuItems* chZibuItems = nullptr;
    ControladorChZibu* controladorChZibu = nullptr;
    UITiendaTextoDatos* uiTiendaTextoDatos = nullptr;
    TiendaItemsSeleccion* tiendaItemsSeleccion = nullptr;
    ControladorTiendaItems* controladorTiendaItems = nullptr;
    ControladorSonidoPrincipal* controladorSonidoPrincipal = nullptr;

    rt::SceneObject* estrellaPrecio = nullptr;
    rt::SceneObject* precio1 = nullptr;
    rt::SceneObject* precio2 = nullptr;
    std::vector<rt::SceneObject*> UILunas = std::vector<rt::SceneObject*>(6, nullptr);      // by grade
    std::vector<rt::SceneObject*> LunasPrecio = std::vector<rt::SceneObject*>(6, nullptr);  // by grade
    rt::SceneObject* botonComprar = nullptr;
    rt::SceneObject* botonEquipar = nullptr;
    rt::SceneObject* botonQuitar = nullptr;
    rt::SceneObject* seccionSkins = nullptr;
    rt::SceneObject* seccionAcc1 = nullptr;
    rt::SceneObject* seccionAcc2 = nullptr;
    rt::SceneObject* seccionAcc3 = nullptr;
    rt::SceneObject* seccionAlimentos = nullptr;
    rt::SceneObject* zibuPreview = nullptr;
    rt::SceneObject* accesorios1 = nullptr;
    rt::SceneObject* accesorios2 = nullptr;
    rt::SceneObject* accesorios3 = nullptr;
    rt::SceneObject* previewAlimentos = nullptr;
    rt::Image* botonCompraPresionado = nullptr;
    rt::SceneObject* botonCompra = nullptr;  // the action button itself; no operation uses it

    float barraCompra = 0.0f;  // the hold-to-buy bar, 0 to 1
    bool comprando = false;    // the buy face is held

    void start() override;
    void update() override;

    void VerificarItemComprado();
    void VerificarGradoLuna();
    void ComprobarBarras();
    void ClicDownComprar();
    void ClicUpComprar();

    void MenuTiendaBotonSeccionSkin();
    void MenuTiendaBotonSeccionAcc1();
    void MenuTiendaBotonSeccionAcc2();
    void MenuTiendaBotonSeccionAcc3();
    void MenuTiendaBotonSeccionAlimentos();
    void MenuTiendaBotonCerrar();

    // The current section: the first of the five whose own active flag is set. With
    // `contandoPadres`, the first that is shown counting its parents.
    Categoria SeccionActual(bool contandoPadres = false) const;

  private:
    void secciones(Categoria mostrada, bool preview, Categoria grupo, bool alimentos);
};

}  // namespace zibu
