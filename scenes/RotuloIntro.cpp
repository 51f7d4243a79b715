/*
 * Shows the second caption when the scene's ControladorIntro has language 1, and otherwise the
 * first.
 */
#include "scenes/RotuloIntro.hpp"

#include "platform/runtime/Scene.hpp"
#include "scenes/ControladorIntro.hpp"

namespace zibu {

void RotuloIntro::start() {
    auto* intro = scene().findFirst<ControladorIntro>();
    const std::size_t i = intro && intro->seleccionIdioma == 1 ? 1 : 0;
    if (texto && i < idiomas.size()) texto->text = idiomas[i];
}

}  // namespace zibu
