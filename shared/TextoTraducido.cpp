/*
 * Writes the caption in the pet's language on enable and on start, keeping the controller once it
 * is found.
 */
#include "shared/TextoTraducido.hpp"

#include "core/ControladorChZibu.hpp"
#include "platform/runtime/Scene.hpp"

namespace zibu {

void TextoTraducido::onEnable() {
    if (!controladorChZibu) controladorChZibu = scene().findFirst<ControladorChZibu>();
    aplicar();
}

void TextoTraducido::start() {
    aplicar();
}

void TextoTraducido::aplicar() {
    if (!texto || idiomas.empty()) return;
    std::size_t i = 0;
    if (controladorChZibu && controladorChZibu->seleccionIdioma > 0)
        i = static_cast<std::size_t>(controladorChZibu->seleccionIdioma);
    // An index past the end shows entry 0: with two texts, language 2 gives the first.
    texto->text = idiomas[i < idiomas.size() ? i : 0];
}

}  // namespace zibu
