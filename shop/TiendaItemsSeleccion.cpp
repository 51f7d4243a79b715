/*
 * Drives the shop's selection, preview, purchase and equipping. On each update, while the shop is
 * open, the selected button of the current section gives its model or materials to the preview and
 * its prices and grade to per-section tables. ComprarItem later charges from those tables, not
 * from the button, so the update has to run for a selection before it can be bought. Buying,
 * equipping and removing all take the section from controladorUITienda, change the pet's and the
 * inventory's state, and save it.
 */
#include "shop/TiendaItemsSeleccion.hpp"

#include "shop/CelebracionCompra.hpp"

#include "core/ControladorChZibu.hpp"
#include "core/ControladorTiendaItems.hpp"
#include "home/ControladorUIMenuPrincipal.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/ui/Widgets.hpp"
#include "shared/ControladorSonidoPrincipal.hpp"
#include "shop/ChZibuItems.hpp"
#include "shop/ControladorUITienda.hpp"
#include "shop/InfoZibuAcc1.hpp"
#include "shop/InfoZibuAcc2.hpp"
#include "shop/InfoZibuAcc3.hpp"
#include "shop/InfoZibuAlimentos.hpp"
#include "shop/InfoZibuSkins.hpp"
#include "shop/MenuAlimentosTienda.hpp"
#include "shop/UITiendaTextoDatos.hpp"

namespace zibu {

namespace {

// Gives null for a negative or too large number, so callers can treat a bad selection and an empty
// slot alike with one test.
template <class T>
T* en(const std::vector<T*>& lista, std::int32_t n) {
    return n >= 0 && static_cast<std::size_t>(n) < lista.size() ? lista[static_cast<std::size_t>(n)]
                                                                : nullptr;
}

// Objects under an inactive parent are left out too, so buttons of a section that is not showing
// are not collected.
template <class T>
std::vector<T*> activos(const rt::Scene& escena) {
    std::vector<T*> out;
    escena.forEachObject([&](rt::SceneObject& o) {
        if (!o.activeInHierarchy()) return;
        if (auto* c = o.getComponent<T>()) out.push_back(c);
    });
    return out;
}

// The list is rebuilt at each call, so it holds just the buttons active now, and then each one
// checks again whether it is bought.
template <class T>
void verificar(const rt::Scene& escena, std::vector<T*>& lista) {
    lista = activos<T>(escena);
    for (T* b : lista) b->VerificarComprado();
}

// Puts a marker where a button is: both are children of the same section, so the button's placement
// is the marker's, its own size kept.
void mover(rt::SceneObject* marcador, const rt::SceneObject* boton) {
    // With no button to go to, the marker stays where it was; hiding it is left to the caller.
    if (!marcador || !boton) return;
    auto* m = marcador->getComponent<rt::RectUI>();
    const auto* b = boton->getComponent<rt::RectUI>();
    if (!m || !b) return;
    m->anchorMin = b->anchorMin;
    m->anchorMax = b->anchorMax;
    m->pivot = b->pivot;
    m->anchoredPosition = b->anchoredPosition;
}

void mostrar(rt::SceneObject* o, bool on) {
    if (o) o->setActive(on);
}

}  // namespace

// The catalogue lists must be filled before this runs, because the price tables and model caches
// take their sizes from them here. Entries are indexed by item number, the same number the
// selections hold.
void TiendaItemsSeleccion::start() {
    auto& e = scene();
    uiTiendaTextoDatos = e.findFirst<UITiendaTextoDatos>();
    chZibuItems = e.findFirst<ChZibuItems>();
    controladorChZibu = e.findFirst<ControladorChZibu>();
    controladorUITienda = e.findFirst<ControladorUITienda>();
    controladorUIAlimentos = e.findFirst<MenuAlimentosTienda>();
    controladorTiendaItems = e.findFirst<ControladorTiendaItems>();
    controladorUIMenuPrincipal = e.findFirst<ControladorUIMenuPrincipal>();
    controladorSonidoPrincipal = e.findFirst<ControladorSonidoPrincipal>();

    for (Categoria c :
         {Categoria::Skins, Categoria::Acc1, Categoria::Acc2, Categoria::Acc3, Categoria::Alimentos}) {
        // The struct carries pointers to the member vectors, so assigning through it resizes the
        // members themselves.
        const Tablas t = TablasDe(c);
        t.precio1->assign(Cantidad(c), 0);
        t.precio2->assign(Cantidad(c), 0);
        t.grado->assign(Cantidad(c), 0);
    }
    numZibuSkinCuerpo.assign(zibuInfoSkin.size(), std::nullopt);
    numZibuSkinRostro.assign(zibuInfoSkin.size(), std::nullopt);
    numModeloAcc1.assign(zibuInfoAcc1.size(), nullptr);
    numModeloAcc2.assign(zibuInfoAcc2.size(), nullptr);
    numModeloAcc3.assign(zibuInfoAcc3.size(), nullptr);
    numModeloAlimento.assign(zibuInfoAlimentos.size(), nullptr);
    // These hold the number last shown in each preview. The caches are still all null, so the
    // first change of model has nothing to hide unless slot 1 has just been filled.
    acc1Temporal = acc2Temporal = acc3Temporal = alimentoTemporal = 1;
}

void TiendaItemsSeleccion::update() {
    // The food menu's current food follows the shop's food selection, so a purchase adds to it.
    if (controladorUIAlimentos) controladorUIAlimentos->NumeroAlimento(alimentoSeleccion);
    // This does nothing while the shop is closed, but the markers below are still placed.
    SeleccionItemZibu();
    PosicionItemSeleccion();
}

// Returns the address of the live selection, so the caller sees later changes. It is null for
// Ninguna, which callers must rule out before dereferencing.
std::int32_t* TiendaItemsSeleccion::Seleccion(Categoria c) {
    switch (c) {
        case Categoria::Skins:
            return &skinSeleccion;
        case Categoria::Acc1:
            return &acc1Seleccion;
        case Categoria::Acc2:
            return &acc2Seleccion;
        case Categoria::Acc3:
            return &acc3Seleccion;
        case Categoria::Alimentos:
            return &alimentoSeleccion;
        case Categoria::Ninguna:
            break;
    }
    return nullptr;
}

std::size_t TiendaItemsSeleccion::Cantidad(Categoria c) const {
    switch (c) {
        case Categoria::Skins:
            return zibuInfoSkin.size();
        case Categoria::Acc1:
            return zibuInfoAcc1.size();
        case Categoria::Acc2:
            return zibuInfoAcc2.size();
        case Categoria::Acc3:
            return zibuInfoAcc3.size();
        case Categoria::Alimentos:
            return zibuInfoAlimentos.size();
        case Categoria::Ninguna:
            break;
    }
    return 0;
}

// Each section's own item type is returned as the common base, which is enough for prices, grade
// and the button's object. Code that needs a model or material goes back to the typed list with
// the same number.
InfoZibuItem* TiendaItemsSeleccion::Boton(Categoria c, std::int32_t n) const {
    switch (c) {
        case Categoria::Skins:
            return en(zibuInfoSkin, n);
        case Categoria::Acc1:
            return en(zibuInfoAcc1, n);
        case Categoria::Acc2:
            return en(zibuInfoAcc2, n);
        case Categoria::Acc3:
            return en(zibuInfoAcc3, n);
        case Categoria::Alimentos:
            return en(zibuInfoAlimentos, n);
        case Categoria::Ninguna:
            break;
    }
    return nullptr;
}

// The result points into this object, so writes through it last. Ninguna has no tables and must be
// excluded before the pointers are dereferenced.
TiendaItemsSeleccion::Tablas TiendaItemsSeleccion::TablasDe(Categoria c) {
    switch (c) {
        case Categoria::Skins:
            return {&skinsPrecios1, &skinsPrecios2, &skinsGrado};
        case Categoria::Acc1:
            return {&acc1Precios1, &acc1Precios2, &acc1Grado};
        case Categoria::Acc2:
            return {&acc2Precios1, &acc2Precios2, &acc2Grado};
        case Categoria::Acc3:
            return {&acc3Precios1, &acc3Precios2, &acc3Grado};
        case Categoria::Alimentos:
            return {&alimentoPrecios1, &alimentoPrecios2, &alimentoGrado};
        case Categoria::Ninguna:
            break;
    }
    return {};
}

// Reads as 0 when the table is missing or the number is outside it, so a lookup never goes out of
// bounds.
std::int32_t TiendaItemsSeleccion::Entrada(const std::vector<std::int32_t>* tabla, std::int32_t s) {
    if (!tabla || s < 0 || static_cast<std::size_t>(s) >= tabla->size()) return 0;
    return (*tabla)[static_cast<std::size_t>(s)];
}

// Only the panel's own flag is read, not its parents', and a missing menu or panel counts as
// closed.
bool TiendaItemsSeleccion::tiendaAbierta() const {
    return controladorUIMenuPrincipal && controladorUIMenuPrincipal->interfazMenuTienda &&
           controladorUIMenuPrincipal->interfazMenuTienda->activeSelf();
}

void TiendaItemsSeleccion::vestirPreview(const rt::Material& cuerpo, const rt::Material& rostro) {
    vestirPartes(zibuPartes, cuerpo, rostro);
}

// Hides the model shown before and shows the one for s. With temporal at 1 and s at 3, slot 1 is
// hidden, slot 3 is shown and temporal becomes 3. A negative s turns into a huge index and is
// turned away by the size test.
void TiendaItemsSeleccion::mostrarEnPreview(std::vector<rt::SceneObject*>& cache, std::int32_t& temporal,
                                            std::int32_t s, rt::SceneObject* modelo) {
    const auto n = static_cast<std::size_t>(s);
    if (n >= cache.size()) return;
    cache[n] = modelo;
    // Nothing cached at the last shown number (never shown in this scene): only the show is done.
    if (temporal >= 0 && static_cast<std::size_t>(temporal) < cache.size())
        mostrar(cache[static_cast<std::size_t>(temporal)], false);
    // Showing must come after hiding: when the selection has not changed, both steps act on the
    // same model, and the reverse order would leave it hidden.
    mostrar(cache[n], true);
    temporal = s;
}

void TiendaItemsSeleccion::SeleccionItemZibu() {
    if (!tiendaAbierta() || !controladorUITienda) return;
    const Categoria c = controladorUITienda->SeccionActual();
    if (c == Categoria::Ninguna) return;
    // The dereference relies on Ninguna having returned just above.
    const std::int32_t s = *Seleccion(c);
    InfoZibuItem* b = Boton(c, s);
    if (!b) return;  // a selection outside the catalogue shows nothing
    // A button was found at s, so n is a valid index into this section's catalogue list. The
    // caches were sized in start(), so they are tested separately.
    const auto n = static_cast<std::size_t>(s);
    switch (c) {
        case Categoria::Skins: {
            auto* skin = zibuInfoSkin[n];
            if (n < numZibuSkinCuerpo.size()) numZibuSkinCuerpo[n] = skin->zibuSkinCuerpo;
            if (n < numZibuSkinRostro.size()) numZibuSkinRostro[n] = skin->zibuSkinRostro;
            // Both sizes are tested again so that the dereferences reach only slots assigned just
            // above.
            if (n < numZibuSkinCuerpo.size() && n < numZibuSkinRostro.size())
                vestirPreview(*numZibuSkinCuerpo[n], *numZibuSkinRostro[n]);
            break;
        }
        case Categoria::Acc1:
        case Categoria::Acc2:
        case Categoria::Acc3: {
            // Accessories are previewed on the stock body and face materials, which undoes any
            // skin tried on before. Both entries are needed, hence the test for two.
            if (zibuPreviewMaterial.size() >= 2)
                vestirPreview(zibuPreviewMaterial[0], zibuPreviewMaterial[1]);
            if (c == Categoria::Acc1)
                mostrarEnPreview(numModeloAcc1, acc1Temporal, s, zibuInfoAcc1[n]->ModeloAcc1);
            if (c == Categoria::Acc2)
                mostrarEnPreview(numModeloAcc2, acc2Temporal, s, zibuInfoAcc2[n]->ModeloAcc2);
            if (c == Categoria::Acc3)
                mostrarEnPreview(numModeloAcc3, acc3Temporal, s, zibuInfoAcc3[n]->ModeloAcc3);
            break;
        }
        // Foods swap only their own model; the pet's preview materials are left as they are.
        case Categoria::Alimentos:
            mostrarEnPreview(numModeloAlimento, alimentoTemporal, s, zibuInfoAlimentos[n]->ModeloAlimentos);
            break;
        case Categoria::Ninguna:
            break;
    }
    // Item 3 with precio1 50 puts 50 at index 3 of its section's first table, where ComprarItem
    // finds it. Copying at every update also carries over a price changed on the button.
    const Tablas t = TablasDe(c);
    if (n < t.precio1->size()) (*t.precio1)[n] = b->precio1;
    if (n < t.precio2->size()) (*t.precio2)[n] = b->precio2;
    if (n < t.grado->size()) (*t.grado)[n] = b->grado;
}

// The selection markers of all five sections are placed each time, whichever section is open, so a
// marker is already in position when its section is shown.
void TiendaItemsSeleccion::PosicionItemSeleccion() {
    auto objeto = [](InfoZibuItem* b) { return b ? &b->gameObject() : nullptr; };
    mover(uiBotonSkinSeleccion, objeto(Boton(Categoria::Skins, skinSeleccion)));
    mover(uiBotonAcc1Seleccion, objeto(Boton(Categoria::Acc1, acc1Seleccion)));
    mover(uiBotonAcc2Seleccion, objeto(Boton(Categoria::Acc2, acc2Seleccion)));
    mover(uiBotonAcc3Seleccion, objeto(Boton(Categoria::Acc3, acc3Seleccion)));
    mover(uiBotonAlimentoSeleccion, objeto(Boton(Categoria::Alimentos, alimentoSeleccion)));
    // Markers for worn items need the pet's state; without it they keep their last place and
    // visibility.
    if (!controladorChZibu) return;
    const auto& z = *controladorChZibu;
    // The skin marker is moved but never hidden here, unlike the accessory ones, because skin 0 is
    // looked up as a button like any other number.
    mover(uiBotonSkinEquipado, objeto(Boton(Categoria::Skins, z.seleccionZibuSkin)));
    // For accessories 0 means nothing is worn. A slot holding 3 moves its marker to button 3 and
    // shows it; a slot holding 0 hides the marker even if the catalogue has a button 0.
    struct Ranura {
        rt::SceneObject* marcador;
        Categoria c;
        std::int32_t puesto;
    } ranuras[] = {{uiBotonAcc1Equipado, Categoria::Acc1, z.seleccionZibuAccesorio1},
                   {uiBotonAcc2Equipado, Categoria::Acc2, z.seleccionZibuAccesorio2},
                   {uiBotonAcc3Equipado, Categoria::Acc3, z.seleccionZibuAccesorio3}};
    for (const auto& r : ranuras) {
        auto* b = objeto(Boton(r.c, r.puesto));
        mover(r.marcador, b);
        // A worn number the catalogue lacks (a save from another catalogue) marks no button.
        mostrar(r.marcador, r.puesto != 0 && b);
    }
}

// Only the given section is checked again, and only its buttons active at that moment.
void TiendaItemsSeleccion::verificarBotones(Categoria c) {
    const rt::Scene& e = scene();
    switch (c) {
        case Categoria::Skins:
            verificar(e, infoZibuSkins);
            break;
        case Categoria::Acc1:
            verificar(e, infoZibuAcc1);
            break;
        case Categoria::Acc2:
            verificar(e, infoZibuAcc2);
            break;
        case Categoria::Acc3:
            verificar(e, infoZibuAcc3);
            break;
        case Categoria::Alimentos:
            verificar(e, infoZibuAlimentos);
            break;
        case Categoria::Ninguna:
            break;
    }
}

// Charges the selected item's price in money and in moons of its grade, then records it as owned
// or adds one food. Nothing is deducted unless both amounts are covered.
void TiendaItemsSeleccion::ComprarItem() {
    const Categoria c = controladorUITienda ? controladorUITienda->SeccionActual() : Categoria::Ninguna;
    if (c != Categoria::Ninguna && controladorChZibu && controladorTiendaItems) {
        auto& z = *controladorChZibu;
        const std::int32_t s = *Seleccion(c);
        const Tablas t = TablasDe(c);
        const std::int32_t p1 = Entrada(t.precio1, s), p2 = Entrada(t.precio2, s), g = Entrada(t.grado, s);
        // A grade the moon list lacks holds no moons: only a price of 0 moons passes it.
        const bool gradoValido = g >= 0 && static_cast<std::size_t>(g) < z.zibuLunas.size();
        const std::int32_t lunas = gradoValido ? z.zibuLunas[static_cast<std::size_t>(g)] : 0;
        // With prices of 100 money and 2 moons of grade 1, a pet with 150 money and 2 such moons
        // passes and is left with 50 and 0. One moon fewer refuses the whole purchase.
        if (z.zibuDinero < p1 || lunas < p2) {
            if (controladorSonidoPrincipal) controladorSonidoPrincipal->PlayUICompraFallida();
        } else {
            if (controladorSonidoPrincipal) controladorSonidoPrincipal->PlayUICompraConfirmada();
            z.zibuDinero -= p1;
            // With an invalid grade the moon count was taken as 0, so there is no entry to deduct
            // from and indexing the list would go out of bounds.
            if (gradoValido) z.zibuLunas[static_cast<std::size_t>(g)] -= p2;
            auto& inv = *controladorTiendaItems;
            // Skins and accessories are owned once, as a flag per item number. Foods have no flag
            // and stay null here, which sends them to the food menu's count below.
            std::vector<bool>* poseidos = c == Categoria::Skins  ? &inv.zibuSkins
                                          : c == Categoria::Acc1 ? &inv.zibuAccesorio1
                                          : c == Categoria::Acc2 ? &inv.zibuAccesorio2
                                          : c == Categoria::Acc3 ? &inv.zibuAccesorio3
                                                                 : nullptr;
            if (poseidos) {
                if (s >= 0 && static_cast<std::size_t>(s) < poseidos->size())
                    (*poseidos)[static_cast<std::size_t>(s)] = true;
            } else if (controladorUIAlimentos) {
                controladorUIAlimentos->AnadirAlimentoComprado();
            }
            // This must follow the ownership change, since the buttons check their bought state
            // again here.
            verificarBotones(c);
            if (celebracionCompra) celebracionCompra->Celebrar();
        }
    }
    // Saving stands outside the purchase branch, so it also happens after a refusal or with no
    // section open. Items and pet state are saved separately, and both change in a purchase.
    if (controladorTiendaItems) controladorTiendaItems->GuardarDatosItems();
    if (controladorChZibu) controladorChZibu->GuardarDatosZibu();
}

// Copies the current section's selection into the matching worn slot, which PosicionItemSeleccion
// reads to place the worn marker.
void TiendaItemsSeleccion::EquiparItem() {
    const Categoria c = controladorUITienda ? controladorUITienda->SeccionActual() : Categoria::Ninguna;
    if (controladorChZibu) {
        auto& z = *controladorChZibu;
        switch (c) {
            case Categoria::Skins:
                z.seleccionZibuSkin = skinSeleccion;
                break;
            case Categoria::Acc1: {
                z.seleccionZibuAccesorio1 = acc1Seleccion;
                const auto* b = en(zibuInfoAcc1, acc1Seleccion);
                // An accessory flagged noAntenas turns the antennae off; any other, or a number
                // with no button, turns them on. The flag is kept in the pet's state and the scene
                // object is switched to match at once.
                z.zibuAntenas = !(b && b->noAntenas);
                if (chZibuItems && !chZibuItems->zibuMaterial.empty())
                    mostrar(chZibuItems->zibuMaterial[0], z.zibuAntenas);
                break;
            }
            case Categoria::Acc2:
                z.seleccionZibuAccesorio2 = acc2Seleccion;
                break;
            case Categoria::Acc3:
                z.seleccionZibuAccesorio3 = acc3Seleccion;
                break;
            // Foods are not worn, so no slot changes, though the sound and the save below still
            // take place.
            case Categoria::Alimentos:
            case Categoria::Ninguna:
                break;
        }
    }
    if (controladorSonidoPrincipal) controladorSonidoPrincipal->PlayUIEquiparItem();
    if (controladorChZibu) controladorChZibu->GuardarDatosZibu();
}

// Resets the section's worn slot to 0, whichever item is selected at the time. The selection
// itself is not touched, so the preview stays on the same item.
void TiendaItemsSeleccion::QuitarItem() {
    const Categoria c = controladorUITienda ? controladorUITienda->SeccionActual() : Categoria::Ninguna;
    if (controladorChZibu) {
        auto& z = *controladorChZibu;
        switch (c) {
            case Categoria::Skins:
                z.seleccionZibuSkin = 0;
                break;
            case Categoria::Acc1:
                z.seleccionZibuAccesorio1 = 0;
                // The accessory being removed may have hidden the antennae, so the flag and the
                // object are both turned back on.
                z.zibuAntenas = true;
                if (chZibuItems && !chZibuItems->zibuMaterial.empty())
                    mostrar(chZibuItems->zibuMaterial[0], true);
                break;
            case Categoria::Acc2:
                z.seleccionZibuAccesorio2 = 0;
                break;
            case Categoria::Acc3:
                z.seleccionZibuAccesorio3 = 0;
                break;
            case Categoria::Alimentos:
            case Categoria::Ninguna:
                break;
        }
    }
    if (controladorSonidoPrincipal) controladorSonidoPrincipal->PlayUIQuitarItem();
    if (controladorChZibu) controladorChZibu->GuardarDatosZibu();
}

}  // namespace zibu
