/*
 * Watches the score each frame and brings out a single reused object when it equals one of three
 * levels. zibucitoGenerado blocks further offers from the moment one is made until the delayed
 * reset clears it.
 */
#include "minigames/common/ControladorGeneradorZiridezod.hpp"

#include <glm/geometric.hpp>

#include "minigames/common/ControladorMenuJuego.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu {

void ControladorGeneradorZiridezod::start() {
    controladorMenuJuego = scene().findFirst<ControladorMenuJuego>();
    if (!controladorMenuJuego)
        engine().log().error("ControladorGeneradorZiridezod: the scene has no ControladorMenuJuego");
}

void ControladorGeneradorZiridezod::update() {
    if (!controladorMenuJuego) return;
    // The match is exact and holds for every frame the score stays there; the flag makes the
    // repeated calls harmless.
    const auto s = controladorMenuJuego->PuntajeLocal();
    const auto& n = controladorMenuJuego->nivelesPuntaje;
    if (s == n[2]) ActivarZibucito();
    if (s == n[3]) ActivarZibucito();
    if (s == n[5]) ActivarZibucito();
}

// If several axes are set, x wins over y and y over z.
int ControladorGeneradorZiridezod::EjeMovimiento() const {
    if (zibucitoX) return 0;
    if (zibucitoY) return 1;
    if (zibucitoZ) return 2;
    return -1;
}

void ControladorGeneradorZiridezod::ActivarZibucito() {
    rt::SceneObject* cercano = nullptr;
    float mejor = 0.0f;
    const glm::vec3 aqui = gameObject().worldPosition();
    for (rt::SceneObject* o : scene().findWithTag(seleccionEtiqueta)) {
        const float d = glm::distance(aqui, o->worldPosition());
        // On equal distances the first object found is kept.
        if (!cercano || d < mejor) {
            cercano = o;
            mejor = d;
        }
    }
    // A tagged object is required even when the last branch below ignores its position.
    if (!cercano || zibucitoGenerado || !plantillaZibucito) return;
    auto& z = *plantillaZibucito;
    z.setActive(true);
    if (activarEtiqueta && !parentesco) {
        z.setWorldPosition(cercano->worldPosition());
    } else if (activarEtiqueta) {
        z.setParent(cercano, false);
        // Written after parenting, so the chosen offset is what remains.
        z.transform().position = posicionZibucito;
        if (rotacionLocal) z.transform().rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    } else {
        z.transform().rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    zibucitoGenerado = true;
}

void ControladorGeneradorZiridezod::DesactivarGenerador() {
    // Cancelling first restarts the wait: calls at 0 s and 1.5 s re-arm at 3.5 s.
    cancelInvoke("ZibucitoGeneradoFalse");
    invoke("ZibucitoGeneradoFalse", kRearme, [this] { ZibucitoGeneradoFalse(); });
}

void ControladorGeneradorZiridezod::ZibucitoGeneradoFalse() {
    zibucitoGenerado = false;
}

}  // namespace zibu
