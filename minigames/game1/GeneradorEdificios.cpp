/*
 * Sends out one building each time the spawn interval runs out. A spawn reuses a building from the
 * pool if there is one, and otherwise copies a template picked at random. Both paths meet at the
 * same turn and the same count, and Devolver() hands a building back to that pool.
 */
#include "minigames/game1/GeneradorEdificios.hpp"

#include <glm/gtc/quaternion.hpp>

#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu {

void GeneradorEdificios::start() {
    if (plantillaEdificios.empty()) engine().log().error("GeneradorEdificios: no building templates");
}

void GeneradorEdificios::update() {
    if (pool().avanzar(static_cast<float>(engine().clock().deltaTime), tiempoSpaw)) instanciar();
}

void GeneradorEdificios::instanciar() {
    const glm::vec3 aqui = gameObject().worldPosition();
    PoolObjetos p = pool();
    rt::SceneObject* edificio = p.tomar();
    if (edificio) {
        edificio->setWorldPosition(aqui);
        edificio->setActive(true);
        edificio->setParent(&gameObject());
    } else {
        if (plantillaEdificios.empty()) return;
        // With three templates the call is rangeInt(0, 3), so the index relies on the upper bound
        // being left out.
        const auto i = engine().random().rangeInt(0, static_cast<std::int32_t>(plantillaEdificios.size()));
        rt::SceneObject* plantilla = plantillaEdificios[static_cast<std::size_t>(i)];
        if (!plantilla) return;
        edificio = &p.copiar(scene(), *plantilla);
        edificio->transform().position = aqui;
        edificio->setActive(true);
    }
    // A half turn about the vertical: the fronts of the models face the camera.
    const glm::quat mundo = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0));
    // The half turn is meant in world space, so the parent's rotation is divided out: under a
    // parent turned 90 degrees about the vertical, the local turn becomes 90.
    edificio->transform().rotation =
        edificio->parent() ? glm::normalize(glm::inverse(edificio->parent()->worldRotation()) * mundo)
                           : mundo;
    p.contar();
}

void GeneradorEdificios::Devolver(rt::SceneObject& edificio) {
    pool().devolver(edificio);
}

std::vector<EstadoPool> GeneradorEdificios::estadoPools() const {
    return {{"edificios", numEdificios, listaEdificios.size(), copias_, maxObstaculos}};
}

}  // namespace zibu
