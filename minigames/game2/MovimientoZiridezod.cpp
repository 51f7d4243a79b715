/*
 * Turns the collectible's carrier and decides when it goes away. Each activation restores the
 * speed, shows the collectible again and draws its lane; after that update turns the carrier and
 * asks ControladorGeneradorZiridezod whether the collectible is still out.
 */
#include "minigames/game2/MovimientoZiridezod.hpp"

#include "minigames/common/ControladorGeneradorZiridezod.hpp"
#include "minigames/game2/Giros.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu {

void MovimientoZiridezod::onEnable() {
    velActual = kVelocidad;
    if (!zibucito) return;
    zibucito->setActive(true);
    const auto i = engine().random().rangeInt(0, static_cast<std::int32_t>(posicionAsteroide.size()));
    // Only x changes, so the collectible keeps the height and depth it has within the carrier.
    zibucito->transform().position.x = posicionAsteroide[static_cast<std::size_t>(i)];
}

void MovimientoZiridezod::start() {
    controladorGeneradorZiridezod = scene().findFirst<ControladorGeneradorZiridezod>();
    if (!controladorGeneradorZiridezod)
        engine().log().error("MovimientoZiridezod: the scene has no ControladorGeneradorZiridezod");
    if (!zibucito)
        engine().log().error("MovimientoZiridezod: '" + gameObject().name() + "' carries no collectible");
}

void MovimientoZiridezod::update() {
    const float dt = static_cast<float>(engine().clock().deltaTime);
    giros::girarLocal(gameObject(), {0.0f, -velActual * dt, 0.0f});
    // Checked every frame, after the turn. Without a spawner the carrier does not hide itself and
    // keeps turning.
    if (controladorGeneradorZiridezod && !controladorGeneradorZiridezod->ZibucitoGenerado())
        gameObject().setActive(false);
}

void MovimientoZiridezod::relinkCopy(const rt::CopyMap& m) {
    m.relink(zibucito);
}

}  // namespace zibu
