/*
 * Eases the cannon's pitch towards a fixed angle while the base it points to reports attack mode;
 * until then, or with no base set, the rotation is left alone.
 */
#include "minigames/game4/ControladorCanonLanzamisiles.hpp"

#include <algorithm>

#include "minigames/common/ControladorMenuJuego.hpp"
#include "minigames/game4/ControladorBaseLanzamisiles.hpp"
#include "minigames/game4/GirosJuego4.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu {

void ControladorCanonLanzamisiles::start() {
    if (!controladorBaseLanzamisiles)
        engine().log().error("ControladorCanonLanzamisiles: no ControladorBaseLanzamisiles set");
    controladorMenuJuego = scene().findFirst<ControladorMenuJuego>();
    if (!controladorMenuJuego)
        engine().log().error("ControladorCanonLanzamisiles: the scene has no ControladorMenuJuego");
}

void ControladorCanonLanzamisiles::update() {
    if (!controladorBaseLanzamisiles || !controladorBaseLanzamisiles->ModoAtaque()) return;
    const float dt = static_cast<float>(engine().clock().deltaTime);
    auto& rot = gameObject().transform().rotation;
    const glm::vec3 a = juego4::angulos(rot);
    const glm::quat objetivo = juego4::euler({kInclinacion, a.y, a.z});
    // The blend factor must stay within 0 to 1, so frames of 0.1 s or longer go straight to the
    // target. Blending linearly shortens the quaternion, hence the normalize.
    rot = glm::normalize(glm::lerp(rot, objetivo, std::min(kVelocidadGiro * dt, 1.0f)));
}

}  // namespace zibu
