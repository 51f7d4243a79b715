/*
 * Keeps the minigame panel in step with numMapaJuego and starts the chosen minigame. update reads
 * the records from the settings on each pass, under the keys ControladorMenuJuego writes, and
 * moves the marker, so changing the number is enough for those. The preview changes only when
 * CambioPreviewMinijuego is called. SeleccionEscenaJuego makes the last checks on the pet and the
 * scene before loading.
 */
#include "minigames/common/ControladorUIJuegos.hpp"

#include <cstdio>

#include "core/ClavesAjustes.hpp"
#include "core/ControladorChZibu.hpp"
#include "core/NombresEscenas.hpp"
#include "minigames/common/ControladorMenuJuego.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"
#include "platform/ui/Widgets.hpp"
#include "scenes/CargadorNivel.hpp"
#include "shared/ControladorSonidoPrincipal.hpp"

namespace zibu {

namespace {
void mostrar(rt::SceneObject* o, bool on) {
    if (o) o->setActive(on);
}
}  // namespace

std::string ControladorUIJuegos::CuatroCifras(std::int32_t v) {
    char buf[16];
    // The longest value, -2147483648, takes 11 characters and the terminator, so 16 are enough.
    std::snprintf(buf, sizeof buf, "%04d", static_cast<int>(v));
    return buf;
}

void ControladorUIJuegos::start() {
    controladorChZibu = scene().findFirst<ControladorChZibu>();
    controladorSonidoPrincipal = scene().findFirst<ControladorSonidoPrincipal>();
    if (!controladorChZibu) engine().log().error("ControladorUIJuegos: the scene has no ControladorChZibu");
    numMapaJuego = 1;
}

void ControladorUIJuegos::update() {
    CargarPuntajeRecord();
    CargarZiridezodRecord();
    if (numMapaJuego >= 0 && static_cast<std::size_t>(numMapaJuego) < miniJuegos.size())
        if (auto* boton = miniJuegos[static_cast<std::size_t>(numMapaJuego)]; boton && uiBotonJuegoSeleccion)
            moverMarcador(*boton);
    mostrar(avisoProximamente, !Disponible());
    if (botonJugar) botonJugar->interactable = Disponible();
}

// Needs uiBotonJuegoSeleccion to be set, which update checks before calling.
void ControladorUIJuegos::moverMarcador(const rt::SceneObject& boton) {
    uiBotonJuegoSeleccion->setWorldPosition(boton.worldPosition());
    // Interface objects are placed by their rectangles: the marker takes the button's place, keeping its
    // size.
    auto* marco = uiBotonJuegoSeleccion->getComponent<rt::RectUI>();
    const auto* destino = boton.getComponent<rt::RectUI>();
    // Anchors and anchored position are measured against the parent's rectangle, so copying them
    // is right only between siblings; under another parent the world position set above has to do.
    if (marco && destino && uiBotonJuegoSeleccion->parent() == boton.parent()) {
        marco->anchorMin = destino->anchorMin;
        marco->anchorMax = destino->anchorMax;
        marco->pivot = destino->pivot;
        marco->anchoredPosition = destino->anchoredPosition;
    }
}

void ControladorUIJuegos::CargarPuntajeRecord() {
    recordPuntajes = engine().settings().getInt(claves::highscoreMapa(numMapaJuego), 0);
    if (highscoreMapaJuego) highscoreMapaJuego->text = CuatroCifras(recordPuntajes);
}

// Lights the same marks as the game-over screen: a record of 2 shows the group and the first two
// collectibles. Marks missing from the list are skipped without a log line, which would otherwise
// repeat on each update.
void ControladorUIJuegos::CargarZiridezodRecord() {
    recordZiridezod = engine().settings().getInt(claves::ziridezoDcoreMapa(numMapaJuego), 0);
    auto marca = [&](std::size_t i, bool on) {
        if (i < ziridezodObjetos.size()) mostrar(ziridezodObjetos[i], on);
    };
    if (recordZiridezod >= 3) {
        for (std::size_t i = 0; i <= 3; ++i) marca(i, true);
    } else if (recordZiridezod == 2) {
        marca(0, true);
        marca(1, true);
        marca(2, true);
        marca(3, false);
    } else if (recordZiridezod == 1) {
        marca(0, true);
        marca(1, true);
        marca(2, false);
        marca(3, false);
    } else {
        marca(0, false);
    }
}

// Switches all previews off before showing one, so two are not seen together. A number past the
// list leaves none showing; 0 or less leaves the panel as it is.
void ControladorUIJuegos::CambioPreviewMinijuego() {
    if (numMapaJuego <= 0) return;
    for (auto* p : previewJuegos) mostrar(p, false);
    if (static_cast<std::size_t>(numMapaJuego) < previewJuegos.size())
        mostrar(previewJuegos[static_cast<std::size_t>(numMapaJuego)], true);
}

bool ControladorUIJuegos::Disponible() const {
    return engine().hasScene(escenaJuego(numMapaJuego));
}

// Checks run from pet to scene, and the first one to fail gives the logged reason and the refusal
// sound. Health and stamina must both be above their minimum: 10 is refused, 11 passes.
void ControladorUIJuegos::SeleccionEscenaJuego() {
    auto fallar = [&](const std::string& porque) {
        engine().log().info("Minijuego " + std::to_string(numMapaJuego) + " rechazado: " + porque);
        if (controladorSonidoPrincipal) controladorSonidoPrincipal->PlayUICompraFallida();
    };
    if (!controladorChZibu) return fallar("no hay mascota");
    const auto& z = *controladorChZibu;
    if (z.zibuMuerte || z.zibuSalud <= kMinimoSalud || z.dormir || z.zibuEstamina <= kMinimoEstamina)
        return fallar("la mascota no puede jugar");
    // A minigame still to come is refused like a tired pet, never sent to a scene that is not there.
    if (!Disponible()) return fallar("aun no esta disponible");
    CargadorNivel::CargarNivel(engine(), escenaJuego(numMapaJuego));
}

}  // namespace zibu
