/*
 * Applies the pet state's skin, accessories and antennas to the scene's model. start finds the
 * controller and applies everything once; after that the state changes nothing on screen until the
 * matching Cambio method or VerificarAntenas is called. Numbers that do not fit the catalogue
 * leave the current look in place.
 */
#include "shop/ChZibuItems.hpp"

#include "core/ControladorChZibu.hpp"
#include "platform/runtime/Engine.hpp"
#include "shared/ModeloZibu.hpp"

namespace zibu {

// A list shorter than three is accepted, its absent parts passed on as null. The model is found as
// the body's parent, so without a body there is none.
void vestirPartes(const std::vector<rt::SceneObject*>& partes, const rt::Material& cuerpo,
                  const rt::Material& rostro) {
    PartesZibu p;
    p.antenas = partes.size() > 0 ? partes[0] : nullptr;
    p.cuerpo = partes.size() > 1 ? partes[1] : nullptr;
    p.rostro = partes.size() > 2 ? partes[2] : nullptr;
    p.modelo = p.cuerpo ? p.cuerpo->parent() : nullptr;  // the feet hang from the model
    vestirModeloZibu(p, PielZibu{cuerpo, rostro});
}

void ChZibuItems::start() {
    controladorChZibu = scene().findFirst<ControladorChZibu>();
    CambioSkinZibu();
    CambioAcc1Zibu();
    CambioAcc2Zibu();
    CambioAcc3Zibu();
    VerificarAntenas();
}

void ChZibuItems::CambioSkinZibu() {
    if (!controladorChZibu) return;
    const std::int32_t s = controladorChZibu->seleccionZibuSkin;
    if (s < 0) return;
    const auto n = static_cast<std::size_t>(s);
    // Body and face materials are parallel lists, so the number must exist in both.
    if (n >= zibuSkinCuerpo.size() || n >= zibuSkinRostro.size()) {
        // A save from another catalogue: the pet keeps the skin it has rather than failing.
        engine().log().warning("ChZibuItems: seleccionZibuSkin " + std::to_string(s) +
                               " no existe en el catalogo; se deja la piel actual");
        return;
    }
    vestirPartes(zibuMaterial, zibuSkinCuerpo[n], zibuSkinRostro[n]);
}

void ChZibuItems::cambioAcc(const std::vector<rt::SceneObject*>& lista, std::int32_t a, const char* campo) {
    if (a < 0 || lista.empty()) return;
    if (static_cast<std::size_t>(a) >= lista.size()) {
        engine().log().warning(std::string("ChZibuItems: ") + campo + " " + std::to_string(a) +
                               " no existe en el catalogo; se deja el accesorio actual");
        return;
    }
    // All are hidden before one is shown, which leaves at most one accessory visible per slot. The
    // range check comes first so that a bad number does not strip the slot. A null entry at the
    // chosen number leaves the slot bare.
    for (auto* o : lista)
        if (o) o->setActive(false);
    if (auto* o = lista[static_cast<std::size_t>(a)]) o->setActive(true);
}

void ChZibuItems::CambioAcc1Zibu() {
    if (controladorChZibu)
        cambioAcc(accesorios1, controladorChZibu->seleccionZibuAccesorio1, "seleccionZibuAccesorio1");
}

void ChZibuItems::CambioAcc2Zibu() {
    if (controladorChZibu)
        cambioAcc(accesorios2, controladorChZibu->seleccionZibuAccesorio2, "seleccionZibuAccesorio2");
}

void ChZibuItems::CambioAcc3Zibu() {
    if (controladorChZibu)
        cambioAcc(accesorios3, controladorChZibu->seleccionZibuAccesorio3, "seleccionZibuAccesorio3");
}

void ChZibuItems::VerificarAntenas() {
    if (controladorChZibu && zibuMaterial.size() > 0 && zibuMaterial[0])
        zibuMaterial[0]->setActive(controladorChZibu->zibuAntenas);
}

}  // namespace zibu
