/*
 * Runs one asteroid carrier from activation to its return to the pool. onEnable resets the speed
 * and draws a new look, update turns the carrier, and DestruirAsteroide or DesactivarAsteroide
 * stops it and schedules ReiniciarAsteroide. The enJuego_ flag ties these together: set on
 * activation, cleared by the first return.
 */
#include "minigames/game2/MovimientoAsteroide.hpp"

#include "minigames/game2/GeneradorAsteroides.hpp"
#include "minigames/game2/Giros.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu {

namespace {
constexpr const char* kRegreso = "ReiniciarAsteroide";

void mostrar(rt::SceneObject* o, bool on) {
    if (o) o->setActive(on);
}
}  // namespace

// Carriers are reused, so whatever the last run changed is put back here: the speed, the visible
// rock and the hidden pieces.
void MovimientoAsteroide::onEnable() {
    enJuego_ = true;
    velActual = kVelocidad;
    mostrar(asteroide, true);
    mostrar(explosionAsteroides, false);
    auto& azar = engine().random();
    const float carril = posicionAsteroide[static_cast<std::size_t>(
        azar.rangeInt(0, static_cast<std::int32_t>(posicionAsteroide.size())))];
    const float s = tamanosAsteroide[static_cast<std::size_t>(
        azar.rangeInt(0, static_cast<std::int32_t>(tamanosAsteroide.size())))];
    if (asteroide) {
        auto& t = asteroide->transform();
        // Only x takes the lane; the rock keeps its height and depth. The pieces get the same
        // position, so the burst shows where the rock was.
        t.position = {carril, t.position.y, t.position.z};
        if (explosionAsteroides) explosionAsteroides->transform().position = t.position;
    }
    for (rt::SceneObject* o : {asteroide, explosionAsteroides, pExplosion})
        if (o) o->transform().scale = glm::vec3(s);
    // One angle serves all three axes, so the tumble takes a single draw.
    const float r = azar.range(0.0f, 360.0f);
    if (asteroide) asteroide->transform().rotation = giros::euler({r, r, r});
}

void MovimientoAsteroide::start() {
    generadorAsteroides = scene().findFirst<GeneradorAsteroides>();
    if (!generadorAsteroides)
        engine().log().error("MovimientoAsteroide: the scene has no GeneradorAsteroides");
    if (!asteroide) engine().log().error("MovimientoAsteroide: '" + gameObject().name() + "' has no rock");
}

void MovimientoAsteroide::update() {
    const float dt = static_cast<float>(engine().clock().deltaTime);
    // At 5 degrees per second a 0.02 s frame turns the carrier by -0.1 degrees. With velActual at
    // 0 it stands still while it waits for its return.
    giros::girarLocal(gameObject(), {0.0f, -velActual * dt, 0.0f});
}

void MovimientoAsteroide::DestruirAsteroide() {
    velActual = 0.0f;
    mostrar(explosionAsteroides, true);
    if (sonidoExplosion) sonidoExplosion->play();
    programarRegreso(kEsperaDestruido);
}

void MovimientoAsteroide::DesactivarAsteroide() {
    velActual = 0.0f;
    programarRegreso(kEsperaDesactivado);
}

void MovimientoAsteroide::programarRegreso(double espera) {
    // At most one return is pending: a later call replaces the earlier wait, so a burst after a
    // quiet exit waits its full 2 s.
    cancelInvoke(kRegreso);
    invoke(kRegreso, espera, [this] { ReiniciarAsteroide(); });
}

void MovimientoAsteroide::ReiniciarAsteroide() {
    // Once per run: the free list never holds a carrier twice, and the count never runs below zero.
    if (!enJuego_) return;
    enJuego_ = false;
    cancelInvoke(kRegreso);
    // Without a spawner there is no pool to go back to, so the carrier just hides.
    if (generadorAsteroides)
        generadorAsteroides->Devolver(gameObject());
    else
        gameObject().setActive(false);
}

void MovimientoAsteroide::relinkCopy(const rt::CopyMap& m) {
    m.relink(asteroide);
    m.relink(explosionAsteroides);
    m.relink(pExplosion);
    m.relink(sonidoExplosion);
}

}  // namespace zibu
