#include "minigames/game1/GeneradorEdificios.hpp"

#include <glm/gtc/quaternion.hpp>

#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu {

void GeneradorEdificios::start() {
    if (plantillaEdificios.empty()) engine().log().error("GeneradorEdificios: no building templates");
}

void GeneradorEdificios::update() {
    tiempoUltimoSpaw += static_cast<float>(engine().clock().deltaTime);
    if (tiempoUltimoSpaw < tiempoSpaw || numEdificios >= maxObstaculos) return;
    instanciar();
}

void GeneradorEdificios::instanciar() {
    const glm::vec3 aqui = gameObject().worldPosition();
    rt::SceneObject* edificio = nullptr;
    if (listaEdificios.empty()) {
        if (plantillaEdificios.empty()) return;
        const auto i = engine().random().rangeInt(0, static_cast<std::int32_t>(plantillaEdificios.size()));
        rt::SceneObject* plantilla = plantillaEdificios[static_cast<std::size_t>(i)];
        if (!plantilla) return;
        edificio = &scene().instantiate(*plantilla);
        ++copias_;
        edificio->transform().position = aqui;
        edificio->setActive(true);
    } else {
        edificio = listaEdificios.front();
        listaEdificios.pop_front();
        edificio->setWorldPosition(aqui);
        edificio->setActive(true);
        edificio->setParent(&gameObject());
    }
    // A half turn about the vertical: the fronts of the models face the camera.
    const glm::quat mundo = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0));
    edificio->transform().rotation =
        edificio->parent() ? glm::normalize(glm::inverse(edificio->parent()->worldRotation()) * mundo)
                           : mundo;
    tiempoUltimoSpaw = 0.0f;
    ++numEdificios;
}

void GeneradorEdificios::Devolver(rt::SceneObject& edificio) {
    edificio.setActive(false);
    listaEdificios.push_back(&edificio);
    --numEdificios;
}

}  // namespace zibu
