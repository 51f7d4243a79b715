/*
 * Runs the food menu around one index, numeroAlimento, which picks the stock count, the food's
 * data and the model to show. Buttons move the index and record a direction; update() then repairs
 * the count, steps past empty foods in that direction, and refreshes the models, meal values and
 * count text from the result. The counts belong to ControladorTiendaItems and are changed in
 * place, so start() must find it before there is any stock to show.
 */
#include "pet/ControladorUIAlimentos.hpp"

#include <glm/gtc/quaternion.hpp>

#include "core/ControladorTiendaItems.hpp"
#include "home/ControladorUIMenuPrincipal.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/ui/Widgets.hpp"
#include "shared/ControladorSonidoPrincipal.hpp"
#include "shop/InfoZibuAlimentos.hpp"

namespace zibu {

void ControladorUIAlimentos::start() {
    controladorTiendaItems = scene().findFirst<ControladorTiendaItems>();
    controladorUIMenuPrincipal = scene().findFirst<ControladorUIMenuPrincipal>();
    controladorSonidoPrincipal = scene().findFirst<ControladorSonidoPrincipal>();
    validarSiguiente = true;
}

int ControladorUIAlimentos::longitud() const {
    return controladorTiendaItems ? static_cast<int>(controladorTiendaItems->cantidadAlimentos.size()) : 0;
}

// The pointer leads into the inventory itself, so writing through it changes the stock.
std::int32_t* ControladorUIAlimentos::CantidadActual() {
    if (!controladorTiendaItems || numeroAlimento < 0 || numeroAlimento >= longitud()) return nullptr;
    return &controladorTiendaItems->cantidadAlimentos[static_cast<std::size_t>(numeroAlimento)];
}

// Checked against its own list, not the inventory, so a food can have a count but no data, or the
// reverse.
InfoZibuAlimentos* ControladorUIAlimentos::AlimentoActual() const {
    if (numeroAlimento < 0 || static_cast<std::size_t>(numeroAlimento) >= zibuInfoAlimentos.size())
        return nullptr;
    return zibuInfoAlimentos[static_cast<std::size_t>(numeroAlimento)];
}

// Browsing runs over 1 .. length-1; index 0 is only ever the first value.
void ControladorUIAlimentos::retroceder() {
    // With 5 foods, 3 goes to 2, while 1 drops to 0 and wraps to 4.
    if (--numeroAlimento <= 0) numeroAlimento = longitud() - 1;
}

void ControladorUIAlimentos::avanzar() {
    // With 5 foods, 4 reaches 5 and wraps to 1.
    if (++numeroAlimento >= longitud()) numeroAlimento = 1;
}

void ControladorUIAlimentos::update() {
    if (contenedorAlimentos) {
        auto& t = contenedorAlimentos->transform();
        const float grados = -(rotacionAlimentos * static_cast<float>(engine().clock().deltaTime));
        t.rotation = t.rotation * glm::angleAxis(glm::radians(grados), glm::vec3(0, -1, 0));
    }
    // The order matters: a negative count must become 0 before the check for empty foods, and the
    // index must settle before the models and values are read from it.
    LimitarCantidadAlimentos();
    if (interfazSubMenuAlimentos && interfazSubMenuAlimentos->activeInHierarchy()) VerificarAlimentoVacio();
    CambioAlimentosZibu();
    // Without data for the index, the values of the last food stay in place.
    if (auto* a = AlimentoActual()) {
        datosAlimentacion = a->alimentacion;
        datosSalud = a->salud;
    }
    if (interfazCantidadAlimento) {
        const std::int32_t* c = CantidadActual();
        interfazCantidadAlimento->text = "x" + std::to_string(c ? *c : 0);
    }
}

void ControladorUIAlimentos::AnteriorAlimento() {
    if (controladorSonidoPrincipal) controladorSonidoPrincipal->PlayUIItems();
    retroceder();
}

void ControladorUIAlimentos::SiguienteAlimento() {
    if (controladorSonidoPrincipal) controladorSonidoPrincipal->PlayUIItems();
    avanzar();
}

void ControladorUIAlimentos::BotonAnterior() {
    validarAnterior = true;
    validarSiguiente = false;
}

void ControladorUIAlimentos::BotonSiguiente() {
    validarAnterior = false;
    validarSiguiente = true;
}

void ControladorUIAlimentos::SubMenuAlimanetosBotonCerrar() {
    if (interfazSubMenuAlimentos) interfazSubMenuAlimentos->setActive(false);
    if (botonCerrarAlimentos) botonCerrarAlimentos->setActive(false);
}

void ControladorUIAlimentos::AnadirAlimentoComprado() {
    if (auto* c = CantidadActual()) ++*c;
}

void ControladorUIAlimentos::RestarAlimentoComprado() {
    // This can leave -1 when the count was already 0; LimitarCantidadAlimentos() brings the
    // current food back to 0 on the next update.
    if (auto* c = CantidadActual()) --*c;
}

void ControladorUIAlimentos::LimitarCantidadAlimentos() {
    if (auto* c = CantidadActual(); c && *c < 0) *c = 0;
}

void ControladorUIAlimentos::VerificarAlimentoVacio() {
    const std::int32_t* c = CantidadActual();
    if (c && *c != 0) return;
    if (longitud() < 2) return;  // nothing to step to
    // One step per call, so a run of empty foods takes several frames. Going forward from 1 with
    // counts {0, 0, 0, 3}, the index becomes 2, then 3, and stays there.
    if (validarAnterior)
        retroceder();
    else if (validarSiguiente)
        avanzar();
}

void ControladorUIAlimentos::CambioAlimentosZibu() {
    const std::int32_t* c = CantidadActual();
    // At most one model is active, and none while the current food is empty or the index is out of
    // range.
    for (std::size_t i = 0; i < alimentos.size(); ++i)
        if (alimentos[i])
            alimentos[i]->setActive(c && *c != 0 && static_cast<std::int32_t>(i) == numeroAlimento);
}

void ControladorUIAlimentos::VerificarAlimentoActivo() {
    if (!controladorTiendaItems) return;
    // One nonzero count, even at index 0, keeps the menu open; an inventory with no entries closes
    // it.
    for (std::int32_t c : controladorTiendaItems->cantidadAlimentos)
        if (c != 0) return;
    SubMenuAlimanetosBotonCerrar();
    if (controladorUIMenuPrincipal) controladorUIMenuPrincipal->BotonCerrarGeneral();
}

}  // namespace zibu
