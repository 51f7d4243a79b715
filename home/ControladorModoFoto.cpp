#include "home/ControladorModoFoto.hpp"

#include "home/GiroMascota.hpp"
#include "platform/runtime/Scene.hpp"

namespace zibu {

void ControladorModoFoto::start() {
    chZibuMirarGirar = scene().findFirst<GiroMascota>();
}

void ControladorModoFoto::ModoFotoBotonCerrar() {
    if (chZibuMirarGirar) chZibuMirarGirar->ModoFoto(false);
}

}  // namespace zibu
