/*
 * Runs the spawn rules on fields that belong to the spawner, through references. A spawn goes
 * avanzar, then tomar or copiar, then contar; devolver closes the circle.
 */
#include "minigames/common/PoolObjetos.hpp"

#include <nlohmann/json.hpp>

#include "platform/runtime/Scene.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu {

bool PoolObjetos::avanzar(float dt, float intervalo) {
    // Time keeps adding up while the pool is full, so a spawn falls due as soon as an object comes
    // back.
    temporizador_ += dt;
    return temporizador_ >= intervalo && !lleno();
}

rt::SceneObject* PoolObjetos::tomar() {
    if (libres_.empty()) return nullptr;
    rt::SceneObject* o = libres_.front();
    libres_.pop_front();
    return o;
}

rt::SceneObject& PoolObjetos::copiar(rt::Scene& escena, const rt::SceneObject& plantilla) {
    ++copias_;
    return escena.instantiate(plantilla);
}

void PoolObjetos::contar(int n) {
    temporizador_ = 0.0f;
    enJuego_ += n;
}

void PoolObjetos::devolver(rt::SceneObject& objeto) {
    objeto.setActive(false);
    libres_.push_back(&objeto);
    --enJuego_;
}

void to_json(nlohmann::json& j, const EstadoPool& e) {
    j = nlohmann::json{{"nombre", e.nombre},
                       {"enJuego", e.enJuego},
                       {"libres", e.libres},
                       {"copias", e.copias},
                       {"limite", e.limite}};
}

}  // namespace zibu
