/*
 * Each frame the base finds the player, reads the score and updates its attack mode and live
 * limit; in attack mode it then turns and tries to launch. Launches and returns go through the
 * same free list and counters, which pool() wraps afresh on each call. Without a menu controller
 * from start, or without a player, the frame does nothing.
 */
#include "minigames/game4/ControladorBaseLanzamisiles.hpp"

#include <algorithm>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "core/Etiquetas.hpp"
#include "minigames/game4/GirosJuego4.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu {

void ControladorBaseLanzamisiles::start() {
    controladorMenuJuego = scene().findFirst<ControladorMenuJuego>();
    if (!controladorMenuJuego)
        engine().log().error("ControladorBaseLanzamisiles: the scene has no ControladorMenuJuego");
    if (!plantillaMisiles) engine().log().error("ControladorBaseLanzamisiles: no missile template");
    if (!canon1) engine().log().error("ControladorBaseLanzamisiles: no muzzle");
    listaMisiles.clear();
}

int ControladorBaseLanzamisiles::LimiteMisiles(int actual, std::int32_t s,
                                               const ControladorMenuJuego::Niveles& n, float d) {
    // Distance comes first, so a far rover gives 0 at any score. update feeds the result back as
    // actual, so below N2 that 0 stays until the score reaches N2.
    if (d >= kAlcance) return 0;
    // Tested from the highest threshold down, which needs them in ascending order: a score between
    // N3 and N4 fails at 5 and 4, passes at 3 and gives 2.
    for (int nivel = 5; nivel >= 2; --nivel)
        if (s >= n[static_cast<std::size_t>(nivel)]) return nivel - 1;
    return actual;
}

void ControladorBaseLanzamisiles::update() {
    jugador = scene().findFirstWithTag(etiquetas::kPlayer);
    if (!controladorMenuJuego || !jugador) return;
    const std::int32_t s = controladorMenuJuego->PuntajeLocal();
    const auto& n = controladorMenuJuego->nivelesPuntaje;
    if (s >= n[2]) modoAtaque = true;
    const float d = glm::distance(gameObject().worldPosition(), jugador->worldPosition());
    maxMisiles = LimiteMisiles(maxMisiles, s, n, d);
    if (!modoAtaque) return;
    const float dt = static_cast<float>(engine().clock().deltaTime);
    girar(dt);
    lanzar(dt);
}

void ControladorBaseLanzamisiles::girar(float dt) {
    // jugador is not checked here; update has already returned if it is null.
    glm::vec3 dir = jugador->worldPosition() - gameObject().worldPosition();
    const float largo = glm::length(dir);
    dir = largo > kLongitudMinima ? dir / largo : glm::vec3(0.0f);
    glm::quat objetivo = juego4::mirando(dir);
    // Only the turn about the vertical is kept.
    objetivo.x = 0.0f;
    objetivo.z = 0.0f;
    // Dropping x and z leaves a quaternion shorter than 1, so it is rescaled; if almost nothing
    // remains, no turn is used.
    const float l = glm::length(objetivo);
    objetivo = l > 1e-6f ? objetivo / l : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    auto& rot = gameObject().transform().rotation;
    // The step is a share of the remaining angle, about a twelfth at 60 frames a second. The cap
    // stops long frames, over 0.2 s, from overshooting.
    rot = glm::normalize(glm::slerp(rot, objetivo, std::min(kVelocidadGiro * dt, 1.0f)));
}

void ControladorBaseLanzamisiles::lanzar(float dt) {
    PoolObjetos p = pool();
    // The timer counts on while the live limit is reached.
    if (!p.avanzar(dt, tiempoSpaw)) return;
    if (!plantillaMisiles || !canon1) return;
    const glm::vec3 boca = canon1->worldPosition();
    const glm::quat giro = canon1->worldRotation();
    if (rt::SceneObject* m = p.tomar()) {
        // Placed and turned before activation, so whatever runs on activation finds the missile at
        // the muzzle.
        m->setWorldPosition(boca);
        juego4::fijarRotacionMundo(*m, giro);
        m->setActive(true);
    } else {
        rt::SceneObject& nuevo = p.copiar(scene(), *plantillaMisiles);
        nuevo.setWorldPosition(boca);
        juego4::fijarRotacionMundo(nuevo, giro);
        nuevo.setActive(true);
    }
    p.contar();
}

void ControladorBaseLanzamisiles::Devolver(rt::SceneObject& misil) {
    if (!misil.activeSelf()) return;
    pool().devolver(misil);
    // Keeps the count from going negative, for instance after NumMisiles set it to 0 with missiles
    // still out.
    numMisiles = std::max(numMisiles, 0);
}

void ControladorBaseLanzamisiles::relinkCopy(const rt::CopyMap& m) {
    m.relink(canonLanzamisiles);
    m.relink(canon1);
}

std::vector<EstadoPool> ControladorBaseLanzamisiles::estadoPools() const {
    return {{"misiles", numMisiles, listaMisiles.size(), copias_, maxMisiles}};
}

void ControladorBaseLanzamisiles::aportarVolcado(nlohmann::json& minigame) const {
    minigame["misilesEnVuelo"] = numMisiles;
    minigame["maxMisiles"] = maxMisiles;
}

}  // namespace zibu
