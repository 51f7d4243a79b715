/*
 * Ties a minigame button to the panel's controller: start finds both and adds the listener, and a
 * click passes on the map number.
 */
#include "minigames/common/InfoZibuJuegos.hpp"

#include "minigames/common/ControladorUIJuegos.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"
#include "platform/ui/Widgets.hpp"
#include "shop/ControladorEventos.hpp"

namespace zibu {

void InfoZibuJuegos::start() {
    controladorEventos = scene().findFirst<ControladorEventos>();
    controladorUIJuegos = scene().findFirst<ControladorUIJuegos>();
    boton = gameObject().getComponent<rt::Button>();
    if (boton)
        boton->addListener([this] { ClicBoton(); });
    else
        engine().log().error("InfoZibuJuegos on '" + gameObject().name() + "': no button on its object");
    // Done even when the button is missing, so the event check does not depend on it.
    VerificarEventoActivo(evento, controladorEventos, gameObject());
}

void InfoZibuJuegos::ClicBoton() {
    if (!controladorUIJuegos) return;
    // The number is set before the preview change is asked for.
    controladorUIJuegos->NumMapaJuego(numMapaJuego);
    controladorUIJuegos->CambioPreviewMinijuego();
}

}  // namespace zibu
