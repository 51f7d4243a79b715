/*
 * Lets the player drag a food item with the pointer and settles the outcome when it is released.
 * start() looks up the collaborators, which may be absent, so the handlers test them before use. A
 * press records the grab offset and turns the collider off, a drag moves the item, and the release
 * puts it back, turns the collider on and weighs the pet's stats. That verdict can change the
 * stats and the food stock, picks the sound and animation, and is followed by the saves.
 */
#include "pet/moverAlimento.hpp"

#include "core/ControladorChZibu.hpp"
#include "core/ControladorTiendaItems.hpp"
#include "pet/ChZibuContacto.hpp"
#include "pet/ChZibuExpresiones.hpp"
#include "pet/ControladorUIAlimentos.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/input/PointerEvent.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/render/Camera.hpp"
#include "platform/runtime/Engine.hpp"
#include "shared/ControladorSonidoPrincipal.hpp"
#include "shop/InfoZibuAlimentos.hpp"

namespace zibu {

void moverAlimento::start() {
    chZibuContacto = scene().findFirst<ChZibuContacto>();
    chZibuExpresiones = scene().findFirst<ChZibuExpresiones>();
    controladorChZibu = scene().findFirst<ControladorChZibu>();
    controladorUIAlimentos = scene().findFirst<ControladorUIAlimentos>();
    controladorTiendaItems = scene().findFirst<ControladorTiendaItems>();
    controladorSonidoPrincipal = scene().findFirst<ControladorSonidoPrincipal>();
    if (zibu) comer = zibu->getComponent<rt::Animator>();
}

glm::vec3 moverAlimento::puntoEscena(const rt::PointerEvent& e) const {
    // With no camera the item's own position stands in, so the offset comes out as zero and a drag
    // leaves the item where it is.
    if (!canvasCamara) return gameObject().worldPosition();
    // The depth is the camera's own local z, so foods move in a plane at that distance from it.
    const float d = canvasCamara->gameObject().transform().position.z;
    return canvasCamara->screenToWorldPoint(e.position.x, e.position.y, d);
}

void moverAlimento::colisionador(bool on) {
    if (auto* c = gameObject().getComponent<rt::Collider>()) c->setEnabled(on);
}

void moverAlimento::onPointerDown(const rt::PointerEvent& e) {
    // Keeps the grabbed point under the pointer: with the item at x 5 and the pointer mapping to x
    // 4 the offset is 1, and a pointer at x 7 later puts the item at x 8.
    offset = gameObject().worldPosition() - puntoEscena(e);
    // Out of the way of the pointer's ray to the pet behind it.
    colisionador(false);
}

void moverAlimento::onPointerDrag(const rt::PointerEvent& e) {
    gameObject().setWorldPosition(puntoEscena(e) + offset);
    if (controladorUIAlimentos) controladorUIAlimentos->AlimentoSeleccionado(true);
}

void moverAlimento::onPointerUp(const rt::PointerEvent&) {
    // Done before the null checks below, so that the item goes back and its collider returns even
    // when the release ends early.
    if (posicionAlimento) gameObject().setWorldPosition(posicionAlimento->worldPosition());
    colisionador(true);
    auto* menu = controladorUIAlimentos;
    // With one of these three absent the release stops here, with no stats changed, no sound and
    // no save.
    if (!menu || !controladorChZibu || !controladorTiendaItems) return;
    menu->AlimentoSeleccionado(false);

    auto& z = *controladorChZibu;
    const std::int32_t* cantidad = menu->CantidadActual();
    const InfoZibuAlimentos* alimento = menu->AlimentoActual();
    // All of these must hold for the item to be eaten or refused; a null contact or expression
    // object counts as a no, and the item drops.
    const bool abierto = chZibuContacto && chZibuContacto->ZibuContacto() && chZibuContacto->permitirGolpe &&
                         chZibuExpresiones && !chZibuExpresiones->ValAnimEstado() && !z.dormir;
    enum class Resultado { Cae, Come, Rechaza } r = Resultado::Cae;
    if (cantidad && *cantidad > 0 && alimento) {
        // Items with positive salud have no refusal: health must be 1 to 15 and feeding at most
        // 89, otherwise they drop.
        if (alimento->salud > 0) {
            if (abierto && z.zibuAlimentacion <= 89 && z.zibuSalud >= 1 && z.zibuSalud <= 15) {
                menu->RestarAlimentoComprado();
                z.zibuAlimentacion += menu->DatosAlimentacion();
                z.zibuSalud = menu->DatosSalud();  // a medicine sets health, it does not add to it
                r = Resultado::Come;
            }
        } else if (abierto && z.zibuSalud >= 11) {
            // Other items need health of at least 11. With health 12, feeding at 89 means eaten
            // and at 90 means refused; with health 10 the item drops at either value.
            if (z.zibuAlimentacion <= 89) {
                menu->RestarAlimentoComprado();
                z.zibuSalud += menu->DatosSalud();
                z.zibuAlimentacion += menu->DatosAlimentacion();
                r = Resultado::Come;
            } else {
                r = Resultado::Rechaza;
            }
        }
    }
    switch (r) {
        case Resultado::Come:
            ExpresionComer();
            break;
        case Resultado::Rechaza:
            RechazarComida();
            break;
        case Resultado::Cae:
            if (controladorSonidoPrincipal) controladorSonidoPrincipal->PlayUISoltarComida();
            break;
    }
    // Every release saves both files, whatever happened.
    z.GuardarDatosZibu();
    controladorTiendaItems->GuardarDatosItems();
    menu->VerificarAlimentoActivo();
}

void moverAlimento::ExpresionComer() {
    if (chZibuExpresiones) chZibuExpresiones->GuardarTiempoAhora();
    const float r = engine().random().value();
    if (controladorSonidoPrincipal) {
        if (r < 0.5f)
            controladorSonidoPrincipal->PlayVocesComer1();
        else
            controladorSonidoPrincipal->PlayVocesComer2();
    }
    if (!comer) return;
    comer->setTrigger("Comer");
    if (!chZibuExpresiones || !chZibuExpresiones->expresiones) return;
    // Pairs a state name with a second, matching eating trigger; a state outside the table leaves
    // only the general trigger set.
    static const std::pair<const char*, const char*> kTabla[] = {
        {"Expresion_Feliz", "Comer_Feliz"},     {"Expresion_Neutral", "Comer_Neutral"},
        {"Expresion_Enojada", "Comer_Enojada"}, {"Expresion_Triste", "Comer_Triste"},
        {"Expresion_Muerta", "Comer_Muerta"},
    };
    // Layer indexes are checked with at(), so the pet's controller needs at least four layers or
    // this throws std::out_of_range.
    const std::string estado = chZibuExpresiones->expresiones->currentStateName(3);
    for (const auto& [nombre, disparador] : kTabla) {
        if (estado == nombre) {
            comer->setTrigger(disparador);
            break;
        }
    }
}

void moverAlimento::RechazarComida() {
    const float r = engine().random().value();
    if (controladorSonidoPrincipal) {
        if (r < 1.0f / 3.0f)
            controladorSonidoPrincipal->PlayVocesRechazarComida1();
        else if (r < 2.0f / 3.0f)
            controladorSonidoPrincipal->PlayVocesRechazarComida2();
        else
            controladorSonidoPrincipal->PlayVocesRechazarComida3();
    }
    if (comer) comer->setTrigger("Rechazar_comida_1");
}

}  // namespace zibu
