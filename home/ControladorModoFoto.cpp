#include "home/ControladorModoFoto.hpp"

#include "pet/ChZibuMirarGirar.hpp"
#include "platform/runtime/Scene.hpp"

namespace zibu {

void ControladorModoFoto::start() {
    chZibuMirarGirar = scene().findFirst<ChZibuMirarGirar>();
}

void ControladorModoFoto::ModoFotoBotonCerrar() {
    if (chZibuMirarGirar) chZibuMirarGirar->ModoFoto(false);
}

}  // namespace zibu
