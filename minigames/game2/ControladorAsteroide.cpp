/*
 * Keeps a rock's hit points and decides how it leaves play. The life comes from the rock's scale,
 * read in start() and again a short wait after each enabling. Trigger contacts are sorted by tag:
 * attacks wear the life down and score on the last hit, obstacles and the player break the rock
 * without a point, and the remaining limits retire it without breaking it.
 */
#include "minigames/game2/ControladorAsteroide.hpp"

#include "core/Etiquetas.hpp"
#include "minigames/common/ControladorMenuJuego.hpp"
#include "minigames/game2/MovimientoAsteroide.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu {

namespace {
constexpr const char* kVida = "CambiarVidaAsteroide";
}

void ControladorAsteroide::start() {
    controladorMenuJuego = scene().findFirst<ControladorMenuJuego>();
    if (!controladorMenuJuego)
        engine().log().error("ControladorAsteroide: the scene has no ControladorMenuJuego");
    renderer_ = gameObject().getComponent<rt::MeshRenderer>();
    if (renderer_) materialOriginal = renderer_->material;
    CambiarVidaAsteroide();
}

void ControladorAsteroide::onEnable() {
    // Dropping the pending call first makes a rock that is enabled again wait the full delay from
    // now.
    cancelInvoke(kVida);
    invoke(kVida, kEsperaVida, [this] { CambiarVidaAsteroide(); });
}

void ControladorAsteroide::CambiarVidaAsteroide() {
    // The cast drops the fraction: a scale of 3.7 gives a life of 3.
    vidaAsteroide = static_cast<int>(gameObject().transform().scale.x);
}

rt::Routine ControladorAsteroide::CambiarMaterial() {
    ponerMaterial(materialBlanco);
    co_await rt::WaitSeconds{kDuracionDestello};
    ponerMaterial(materialOriginal);
}

void ControladorAsteroide::ponerMaterial(const rt::Material& m) {
    if (renderer_) renderer_->material = m;
}

void ControladorAsteroide::romper() {
    // The rock may be hidden in the middle of a flash, so its own material is put back first;
    // otherwise it could return white.
    ponerMaterial(materialOriginal);
    if (movimientoAsteroide) movimientoAsteroide->DestruirAsteroide();
}

void ControladorAsteroide::onTriggerEnter(rt::Collider& otro) {
    // Contacts of one physics step all come after it: a rock that one of them already took away
    // counts none of the others (no second point, no second burst).
    if (!gameObject().activeInHierarchy()) return;
    const std::string& tag = otro.gameObject().tag();
    if (tag == etiquetas::kAtaquePlayer) {
        if (sonidoImpacto) sonidoImpacto->play();
        // A life of 3 goes to 2, then to 1, and the third hit breaks the rock; a life of 1 or less
        // breaks at once.
        if (vidaAsteroide >= 2) {
            --vidaAsteroide;
            startRoutine("CambiarMaterial", CambiarMaterial());
            return;
        }
        romper();
        if (controladorMenuJuego) controladorMenuJuego->anadirPuntaje();
        gameObject().setActive(false);
    } else if (tag == etiquetas::kObstaculoPlayer || tag == etiquetas::kPlayer) {
        romper();
        gameObject().setActive(false);
    } else if (tag == etiquetas::kLimiteObstaculos || tag == etiquetas::kZibucito) {
        ponerMaterial(materialOriginal);
        if (movimientoAsteroide) movimientoAsteroide->DesactivarAsteroide();
        gameObject().setActive(false);
    }
}

// Only these two links are remapped here; the menu controller and the renderer are looked up in
// start().
void ControladorAsteroide::relinkCopy(const rt::CopyMap& m) {
    m.relink(movimientoAsteroide);
    m.relink(sonidoImpacto);
}

}  // namespace zibu
