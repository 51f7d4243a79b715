#include "minigames/game1/ControladorGeneradorObstaculos1.hpp"

#include "minigames/common/ControladorGeneradorZiridezod.hpp"
#include "minigames/common/ControladorMenuJuego.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu {

void ControladorGeneradorObstaculos1::start() {
    controladorMenuJuego = scene().findFirst<ControladorMenuJuego>();
    controladorGeneradorZiridezod = scene().findFirst<ControladorGeneradorZiridezod>();
    if (!controladorMenuJuego)
        engine().log().error("ControladorGeneradorObstaculos1: the scene has no ControladorMenuJuego");
    if (!plantillaObstaculos) engine().log().error("ControladorGeneradorObstaculos1: no obstacle template");
}

ControladorGeneradorObstaculos1::Nivel ControladorGeneradorObstaculos1::NivelPara(int s, int n5) {
    if (s >= n5) return {0.4f, 1.0f};
    return {1.0f - 0.1f * static_cast<float>(s / 15), 1.5f - 0.1f * static_cast<float>(s / 20)};
}

void ControladorGeneradorObstaculos1::update() {
    if (controladorMenuJuego) {
        const Nivel n =
            NivelPara(controladorMenuJuego->PuntajeLocal(), controladorMenuJuego->nivelesPuntaje[5]);
        limiteAltura = n.limiteAltura;
        tiempoSpaw = n.tiempoSpaw;
    }
    tiempoUltimoSpaw += static_cast<float>(engine().clock().deltaTime);
    if (tiempoUltimoSpaw < tiempoSpaw || numObstaculos >= maxObstaculos) return;
    instanciar();
}

void ControladorGeneradorObstaculos1::instanciar() {
    if (!plantillaObstaculos) return;
    const glm::vec3 aqui = gameObject().worldPosition();
    if (listaObstaculos.empty()) {
        auto& nuevo = scene().instantiate(*plantillaObstaculos);
        ++copias_;
        nuevo.transform().position = aqui;
        nuevo.transform().rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        nuevo.setActive(true);
    } else {
        rt::SceneObject* o = listaObstaculos.front();
        listaObstaculos.pop_front();
        const float altura = engine().random().range(-limiteAltura, limiteAltura);
        o->setWorldPosition(aqui + glm::vec3(0.0f, altura, 0.0f));
        o->setActive(true);
        o->setParent(&gameObject());
    }
    tiempoUltimoSpaw = 0.0f;
    ++numObstaculos;
}

void ControladorGeneradorObstaculos1::Devolver(rt::SceneObject& obstaculo) {
    obstaculo.setActive(false);
    listaObstaculos.push_back(&obstaculo);
    --numObstaculos;
}

}  // namespace zibu
