/*
 * Swings the collectible about a centre and ends its turn on contact with the player or the limit.
 * The spawner found in start supplies the axis, speed and reach, read afresh each frame. The
 * centre is taken shortly after each enabling, and update measures the swing from it.
 */
#include "minigames/common/ControladorZibucito.hpp"

#include "core/Etiquetas.hpp"
#include "minigames/common/ControladorGeneradorZiridezod.hpp"
#include "minigames/common/ControladorMenuJuego.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu {

void ControladorZibucito::start() {
    controladorGeneradorZiridezod = scene().findFirst<ControladorGeneradorZiridezod>();
    controladorMenuJuego = scene().findFirst<ControladorMenuJuego>();
    if (!controladorGeneradorZiridezod)
        engine().log().error("ControladorZibucito: the scene has no ControladorGeneradorZiridezod");
    if (controladorGeneradorZiridezod)
        gameObject().transform().scale = glm::vec3(controladorGeneradorZiridezod->tamano);
}

void ControladorZibucito::onEnable() {
    // Dropping a pending capture first means that a quick hide and show leaves just one, timed
    // from the latest showing.
    cancelInvoke("GuardarPosicion");
    invoke("GuardarPosicion", kEsperaCentro, [this] { GuardarPosicion(); });
}

void ControladorZibucito::GuardarPosicion() {
    const glm::vec3 p = gameObject().transform().position;
    posicionInicialX = p.x;
    posicionInicialY = p.y;
    posicionInicialZ = p.z;
}

void ControladorZibucito::update() {
    MoverZibucito();
}

void ControladorZibucito::MoverZibucito() {
    if (!controladorGeneradorZiridezod) return;
    const auto& g = *controladorGeneradorZiridezod;
    const int eje = g.EjeMovimiento();
    // A negative axis means no movement, and must not reach the indexing below.
    if (eje < 0) return;
    const float centro[3] = {posicionInicialX, posicionInicialY, posicionInicialZ};
    float& v = gameObject().transform().position[eje];
    v += static_cast<float>(engine().clock().deltaTime) * g.velocidadZibucito * static_cast<float>(direccion);
    // The sign is set, not flipped, so an overshoot cannot make it jitter: with centre 2 and limit
    // 0.5, reaching 2.6 gives -1, which holds until 1.5.
    if (v >= centro[eje] + g.limiteZibucito)
        direccion = -1;
    else if (v <= centro[eje] - g.limiteZibucito)
        direccion = 1;
}

void ControladorZibucito::onTriggerEnter(rt::Collider& otro) {
    const std::string& tag = otro.gameObject().tag();
    if (tag == etiquetas::kPlayer) {
        if (controladorMenuJuego) {
            controladorMenuJuego->anadirZibucito();
            controladorMenuJuego->anadirPuntaje();
        }
    } else if (tag != etiquetas::kLimiteObstaculos) {
        // Other tags leave it in play; the limit falls through to the shared ending without
        // scoring.
        return;
    }
    if (controladorGeneradorZiridezod) controladorGeneradorZiridezod->DesactivarGenerador();
    gameObject().setActive(false);
}

}  // namespace zibu
