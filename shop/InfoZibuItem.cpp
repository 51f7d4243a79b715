/*
 * Holds what the shop's item buttons share. At start a button finds its collaborators in the
 * scene, hooks its click and runs its own ownership check, which comes back through verComprado to
 * tint the image. A click ends in seleccionar, which stores the item number and shows its name.
 */
#include "shop/InfoZibuItem.hpp"

#include <cctype>
#include <cstdio>

#include "core/ControladorChZibu.hpp"
#include "core/ControladorTiendaItems.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/ui/Widgets.hpp"
#include "shop/ControladorEventos.hpp"
#include "shop/TiendaItemsSeleccion.hpp"
#include "shop/UITiendaTextoDatos.hpp"

namespace zibu {

void InfoZibuItem::start() {
    controladorChZibu = scene().findFirst<ControladorChZibu>();
    uiTiendaTextoDatos = scene().findFirst<UITiendaTextoDatos>();
    tiendaItemsSeleccion = scene().findFirst<TiendaItemsSeleccion>();
    controladorTiendaItems = scene().findFirst<ControladorTiendaItems>();
    boton = gameObject().getComponent<rt::Button>();
    imagen = gameObject().getComponent<rt::Image>();
    if (boton) boton->addListener([this] { ClicBoton(); });
    // Comes last, since the check needs the lookups above.
    VerificarComprado();
}

void InfoZibuItem::onEnable() {
    // At the first enable, before the start, nothing is found yet and the check does nothing.
    VerificarComprado();
}

void InfoZibuItem::verComprado(bool comprado) {
    // Without the inventory, ownership is unknown, so the tint stays as it was.
    if (!controladorTiendaItems) return;
    if (imagen) imagen->color = colorDeHex(comprado ? colorClaro : colorOscuro);
    if (!comprado) noComprado();
}

bool InfoZibuItem::poseido(const std::vector<bool>& poseidos) const {
    return numero >= 0 && static_cast<std::size_t>(numero) < poseidos.size() &&
           poseidos[static_cast<std::size_t>(numero)];
}

// The caller passes its own category's field by reference, so a click changes that selection
// alone.
void InfoZibuItem::seleccionar(std::int32_t& seleccion) {
    seleccion = numero;
    if (uiTiendaTextoDatos && uiTiendaTextoDatos->textoNombreItems)
        uiTiendaTextoDatos->textoNombreItems->text =
            Nombre(controladorChZibu ? controladorChZibu->seleccionIdioma : 0);
}

std::string InfoZibuItem::Nombre(std::int32_t idioma) const {
    if (idiomas.empty()) return {};
    // A language outside the list falls back to entry 0.
    const std::size_t i = idioma >= 0 && static_cast<std::size_t>(idioma) < idiomas.size()
                              ? static_cast<std::size_t>(idioma)
                              : 0;
    return idiomas[i];
}

glm::vec4 InfoZibuItem::colorDeHex(std::string_view hex) {
    unsigned r = 255, g = 255, b = 255;
    const std::string s(hex);
    bool bien = s.size() == 7 && s[0] == '#';
    // Each digit is tested first because sscanf alone would accept blanks or signs. "#ff8000" then
    // reads 255, 128, 0, while malformed text gives white.
    for (std::size_t i = 1; bien && i < 7; ++i) bien = std::isxdigit(static_cast<unsigned char>(s[i])) != 0;
    if (!bien || std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) != 3) return glm::vec4(1.0f);
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            1.0f};
}

void InfoZibuItemEvento::start() {
    // Looked up before the base start, which already runs the ownership check.
    controladorEventos = scene().findFirst<ControladorEventos>();
    InfoZibuItem::start();
}

void InfoZibuItemEvento::VerificarEventoActivo() {
    zibu::VerificarEventoActivo(evento, controladorEventos, gameObject());
}

}  // namespace zibu
