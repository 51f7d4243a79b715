/*
 * Plays a minigame's own clips, chosen by index from four lists, through the channels of the
 * scene's sound board. start finds the board first and then starts the music, since the play
 * methods take their channel from it.
 */
#include "minigames/common/ControladorSonidosJuegos.hpp"

#include "minigames/common/ControladorSonidoMenuJuego.hpp"
#include "platform/runtime/Engine.hpp"

namespace zibu {

void ControladorSonidosJuegos::start() {
    controladorSonidoMenuJuego = scene().findFirst<ControladorSonidoMenuJuego>();
    PlayMusica();
}

// The board is tested first because the callers pass a null channel without it; the log then names
// the real cause. An index outside the list, such as 0 in an empty one, is logged and leaves the
// channel as it was.
void ControladorSonidosJuegos::tocar(rt::AudioSource* canal, const std::vector<rt::ClipRef>& lista,
                                     int indice, const char* nombre, bool bucle) {
    if (!controladorSonidoMenuJuego) {
        engine().log().warning("ControladorSonidosJuegos: the scene has no ControladorSonidoMenuJuego");
        return;
    }
    if (indice < 0 || static_cast<std::size_t>(indice) >= lista.size()) {
        engine().log().warning(std::string("ControladorSonidosJuegos: ") + nombre + " " +
                               std::to_string(indice) + " is not in its list of " +
                               std::to_string(lista.size()) + "; nothing played");
        return;
    }
    controladorSonidoMenuJuego->Tocar(canal, lista[static_cast<std::size_t>(indice)], bucle);
}

void ControladorSonidosJuegos::PlayMusica() {
    auto* b = controladorSonidoMenuJuego;
    // Music is the one sound here that loops.
    tocar(b ? b->audioMusica : nullptr, clipMusica, clipSeleccionMusica, "clipSeleccionMusica", true);
}
void ControladorSonidosJuegos::PlaySFX() {
    auto* b = controladorSonidoMenuJuego;
    tocar(b ? b->audioSFX1 : nullptr, clipSFX, clipSeleccionSFX, "clipSeleccionSFX");
}
// Shares audioSFX1 with PlaySFX, so either one cuts the other short.
void ControladorSonidosJuegos::PlayInterfaz() {
    auto* b = controladorSonidoMenuJuego;
    tocar(b ? b->audioSFX1 : nullptr, clipInterfaz, clipSeleccionInterfaz, "clipSeleccionInterfaz");
}
void ControladorSonidosJuegos::PlayVoces() {
    auto* b = controladorSonidoMenuJuego;
    tocar(b ? b->audioVoces : nullptr, clipVoces, clipSeleccionVoces, "clipSeleccionVoces");
}

}  // namespace zibu
