/*
 * Stores the destination before loading the transition scene, whose start() reads it from
 * seleccionNivel.
 */
#include "scenes/CargadorNivel.hpp"

#include "core/NombresEscenas.hpp"
#include "platform/runtime/Engine.hpp"

namespace zibu {

void CargadorNivel::CargarNivel(rt::Engine& engine, const std::string& nombre) {
    seleccionNivel = nombre;
    engine.loadScene(kEscenaTransicion);
}

}  // namespace zibu
