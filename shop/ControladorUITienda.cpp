/*
 * Runs the shop panel frame by frame. The tab handlers switch the section objects through
 * secciones, and SeccionActual reads the current category back from those same active flags, so no
 * separate field holds the open tab. From that category and the catalogue's selection, update sets
 * the action button's face and the price icons, then moves the hold-to-buy bar. Presses and
 * releases only set comprando for buying; the purchase itself happens in ComprobarBarras when the
 * bar fills. The collaborators are looked up in start, and most uses of them are guarded against
 * null.
 */
#include "shop/ControladorUITienda.hpp"

#include <algorithm>

#include "core/ControladorChZibu.hpp"
#include "core/ControladorTiendaItems.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/ui/Widgets.hpp"
#include "shared/ControladorSonidoPrincipal.hpp"
#include "shop/ChZibuItems.hpp"
#include "shop/InfoZibuAcc1.hpp"
#include "shop/TiendaItemsSeleccion.hpp"
#include "shop/UITiendaTextoDatos.hpp"

namespace zibu {

namespace {

void mostrar(rt::SceneObject* o, bool on) {
    if (o) o->setActive(on);
}

// Counts the parents too, so a face whose own flag is on inside a hidden panel is not taken as
// visible.
bool visto(const rt::SceneObject* o) {
    return o && o->activeInHierarchy();
}

// The preview pet's antennas, zibuPartes[0] of the catalogue.
rt::SceneObject* antenas(const TiendaItemsSeleccion* t) {
    return t && !t->zibuPartes.empty() ? t->zibuPartes[0] : nullptr;
}

}  // namespace

void ControladorUITienda::start() {
    auto& e = scene();
    chZibuItems = e.findFirst<ChZibuItems>();
    controladorChZibu = e.findFirst<ControladorChZibu>();
    uiTiendaTextoDatos = e.findFirst<UITiendaTextoDatos>();
    tiendaItemsSeleccion = e.findFirst<TiendaItemsSeleccion>();
    controladorTiendaItems = e.findFirst<ControladorTiendaItems>();
    controladorSonidoPrincipal = e.findFirst<ControladorSonidoPrincipal>();
}

// The bar comes last: whatever a completed purchase changes reaches the button's face and the
// price icons on the next frame.
void ControladorUITienda::update() {
    VerificarItemComprado();
    VerificarGradoLuna();
    ComprobarBarras();
}

Categoria ControladorUITienda::SeccionActual(bool contandoPadres) const {
    // The order must match the values of Categoria, because the index found is cast straight to
    // it.
    const rt::SceneObject* todas[kCategorias] = {seccionSkins, seccionAcc1, seccionAcc2, seccionAcc3,
                                                 seccionAlimentos};
    for (int i = 0; i < kCategorias; ++i)
        if (todas[i] && (contandoPadres ? todas[i]->activeInHierarchy() : todas[i]->activeSelf()))
            return static_cast<Categoria>(i);
    return Categoria::Ninguna;
}

void ControladorUITienda::VerificarItemComprado() {
    const Categoria c = SeccionActual();
    // Leaves the three faces as they were on the previous frame.
    if (c == Categoria::Ninguna || !tiendaItemsSeleccion) return;
    // Foods skip the block below and keep these defaults, so their face is the buy one whatever is
    // owned.
    bool comprar = true, equipar = false, quitar = false;
    if (c != Categoria::Alimentos) {
        const std::int32_t s = *tiendaItemsSeleccion->Seleccion(c);
        std::int32_t puesto = 0;
        const std::vector<bool>* poseidos = nullptr;
        if (controladorChZibu) {
            const auto& z = *controladorChZibu;
            puesto = c == Categoria::Skins  ? z.seleccionZibuSkin
                     : c == Categoria::Acc1 ? z.seleccionZibuAccesorio1
                     : c == Categoria::Acc2 ? z.seleccionZibuAccesorio2
                                            : z.seleccionZibuAccesorio3;
        }
        if (controladorTiendaItems) {
            const auto& t = *controladorTiendaItems;
            poseidos = c == Categoria::Skins  ? &t.zibuSkins
                       : c == Categoria::Acc1 ? &t.zibuAccesorio1
                       : c == Categoria::Acc2 ? &t.zibuAccesorio2
                                              : &t.zibuAccesorio3;
        }
        // A selection outside the list counts as not owned. The sign is tested before the cast,
        // since a negative index would turn into a huge unsigned one.
        const bool poseido = poseidos && s >= 0 && static_cast<std::size_t>(s) < poseidos->size() &&
                             (*poseidos)[static_cast<std::size_t>(s)];
        // Worn is tested before owned, or a worn item would be offered for equipping again. With
        // accessory 3 worn, selecting 3 gives remove, selecting an owned 2 gives equip, and an
        // unowned 4 gives buy. Without the pet's controller puesto stays 0, so the pointer test
        // keeps item 0 from passing as worn.
        if (controladorChZibu && s == puesto) {
            // The worn skin has no face: it can only be replaced. The worn accessory can be removed.
            comprar = false;
            quitar = c != Categoria::Skins;
        } else if (poseido) {
            comprar = false;
            equipar = true;
        }
    }
    mostrar(botonComprar, comprar);
    mostrar(botonEquipar, equipar);
    mostrar(botonQuitar, quitar);
}

void ControladorUITienda::VerificarGradoLuna() {
    const Categoria c = SeccionActual();
    if (c == Categoria::Ninguna || !tiendaItemsSeleccion) return;
    const std::int32_t s = *tiendaItemsSeleccion->Seleccion(c);
    const auto t = tiendaItemsSeleccion->TablasDe(c);
    const std::int32_t p1 = TiendaItemsSeleccion::Entrada(t.precio1, s);
    const std::int32_t g = TiendaItemsSeleccion::Entrada(t.grado, s);
    mostrar(precio1, p1 > 0);
    mostrar(estrellaPrecio, p1 > 0);
    mostrar(precio2, g > 0);
    // Walk the total's icons, hiding that index in both lists, then show the grade's own again;
    // with grade 0 the price has no moon icon and the total shows grade 0's.
    for (std::size_t i = 0; i < UILunas.size(); ++i) {
        mostrar(UILunas[i], false);
        if (i < LunasPrecio.size()) mostrar(LunasPrecio[i], false);
    }
    // Clamped before the cast so a negative grade cannot become a huge index. Grade 2 shows entry
    // 2 of both lists; grade 0 shows only entry 0 of UILunas. A grade past a list's end shows no
    // icon from it.
    const auto gi = static_cast<std::size_t>(std::max(g, 0));
    if (g > 0) {
        if (gi < UILunas.size()) mostrar(UILunas[gi], true);
        if (gi < LunasPrecio.size()) mostrar(LunasPrecio[gi], true);
    } else if (!UILunas.empty()) {
        mostrar(UILunas[0], true);
    }
}

void ControladorUITienda::ClicDownComprar() {
    // A dead pet blocks all three faces, equip and remove included, with just the failure sound.
    if (controladorChZibu && controladorChZibu->zibuMuerte) {
        if (controladorSonidoPrincipal) controladorSonidoPrincipal->PlayUICompraFallida();
        return;
    }
    // Equip and remove act at once on the press and return before the bar is started; only the buy
    // face needs holding. With no face visible nothing happens.
    if (!visto(botonComprar)) {
        if (!tiendaItemsSeleccion) return;
        if (visto(botonEquipar))
            tiendaItemsSeleccion->EquiparItem();
        else if (visto(botonQuitar))
            tiendaItemsSeleccion->QuitarItem();
        else
            return;
        // Reapplies the skin and all three accessory slots, whichever of them changed.
        if (chZibuItems) {
            chZibuItems->CambioSkinZibu();
            chZibuItems->CambioAcc1Zibu();
            chZibuItems->CambioAcc2Zibu();
            chZibuItems->CambioAcc3Zibu();
        }
        return;
    }
    if (controladorSonidoPrincipal) controladorSonidoPrincipal->PlayUIComprando();
    comprando = true;
}

void ControladorUITienda::ClicUpComprar() {
    if (controladorChZibu && controladorChZibu->zibuMuerte) return;
    if (controladorSonidoPrincipal && controladorSonidoPrincipal->audioInterfaz)
        controladorSonidoPrincipal->audioInterfaz->stop();
    // Only stops the filling; ComprobarBarras drains what the bar had reached.
    comprando = false;
}

void ControladorUITienda::ComprobarBarras() {
    const auto dt = static_cast<float>(engine().clock().deltaTime);
    // Held, the bar fills in one second; released, it empties ten times faster. At 0.02 s a frame,
    // a bar let go at 0.5 goes to 0.3, 0.1 and then 0.
    barraCompra += comprando ? dt : -10.0f * dt;
    if (barraCompra >= 1.0f) {
        if (controladorSonidoPrincipal && controladorSonidoPrincipal->audioInterfaz)
            controladorSonidoPrincipal->audioInterfaz->stop();
        if (tiendaItemsSeleccion) tiendaItemsSeleccion->ComprarItem();
        barraCompra = 0.0f;
        // Ends the hold, so one long press buys one item and the next needs a new press.
        comprando = false;
    } else if (barraCompra <= 0.0f) {
        // Without this floor an idle bar would keep sinking below zero and the next hold would
        // take longer than a second.
        barraCompra = 0.0f;
    }
    if (botonCompraPresionado) botonCompraPresionado->setFill(barraCompra);
}

// Sets every section, group and preview on each call, so the result does not depend on the tab
// that was open before. Passing Ninguna as grupo hides the three accessory groups.
void ControladorUITienda::secciones(Categoria mostrada, bool preview, Categoria grupo, bool alimentos) {
    rt::SceneObject* todas[kCategorias] = {seccionSkins, seccionAcc1, seccionAcc2, seccionAcc3,
                                           seccionAlimentos};
    for (int i = 0; i < kCategorias; ++i) mostrar(todas[i], static_cast<Categoria>(i) == mostrada);
    mostrar(zibuPreview, preview);
    mostrar(accesorios1, grupo == Categoria::Acc1);
    mostrar(accesorios2, grupo == Categoria::Acc2);
    mostrar(accesorios3, grupo == Categoria::Acc3);
    mostrar(previewAlimentos, alimentos);
}

void ControladorUITienda::MenuTiendaBotonSeccionSkin() {
    if (controladorSonidoPrincipal) controladorSonidoPrincipal->PlayUISubMenu();
    secciones(Categoria::Skins, true, Categoria::Ninguna, false);
    if (uiTiendaTextoDatos) uiTiendaTextoDatos->NombreItems();
    // Turned back on because the first accessory tab may have hidden them.
    mostrar(antenas(tiendaItemsSeleccion), true);
}

void ControladorUITienda::MenuTiendaBotonSeccionAcc1() {
    if (controladorSonidoPrincipal) controladorSonidoPrincipal->PlayUISubMenu();
    secciones(Categoria::Acc1, true, Categoria::Acc1, false);
    if (uiTiendaTextoDatos) uiTiendaTextoDatos->NombreItems();
    if (tiendaItemsSeleccion) {
        // The selected item may be one worn without antennas. If the button is missing or of
        // another type, the cast gives null and the antennas stay visible.
        const auto* b = dynamic_cast<InfoZibuAcc1*>(
            tiendaItemsSeleccion->Boton(Categoria::Acc1, tiendaItemsSeleccion->acc1Seleccion));
        mostrar(antenas(tiendaItemsSeleccion), !(b && b->noAntenas));
    }
}

void ControladorUITienda::MenuTiendaBotonSeccionAcc2() {
    if (controladorSonidoPrincipal) controladorSonidoPrincipal->PlayUISubMenu();
    secciones(Categoria::Acc2, true, Categoria::Acc2, false);
    if (uiTiendaTextoDatos) uiTiendaTextoDatos->NombreItems();
    mostrar(antenas(tiendaItemsSeleccion), true);
}

void ControladorUITienda::MenuTiendaBotonSeccionAcc3() {
    if (controladorSonidoPrincipal) controladorSonidoPrincipal->PlayUISubMenu();
    secciones(Categoria::Acc3, true, Categoria::Acc3, false);
    if (uiTiendaTextoDatos) uiTiendaTextoDatos->NombreItems();
    mostrar(antenas(tiendaItemsSeleccion), true);
}

void ControladorUITienda::MenuTiendaBotonSeccionAlimentos() {
    if (controladorSonidoPrincipal) controladorSonidoPrincipal->PlayUISubMenu();
    secciones(Categoria::Alimentos, false, Categoria::Ninguna, true);
    if (uiTiendaTextoDatos) uiTiendaTextoDatos->NombreItems();
    mostrar(antenas(tiendaItemsSeleccion), true);
}

// Unlike the tabs, it plays no sound and does not refresh the item texts.
void ControladorUITienda::MenuTiendaBotonCerrar() {
    // Back on the skins section for the next opening; the home menu hides the panel.
    secciones(Categoria::Skins, true, Categoria::Ninguna, false);
    mostrar(antenas(tiendaItemsSeleccion), true);
}

}  // namespace zibu
