#include "shop/SeguirVentana.hpp"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/Camera.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"
#include "platform/ui/UISystem.hpp"

namespace zibu {

void SeguirVentana::colocar() {
    if (!ventana || !camara) return;
    const rt::UIRect r = engine().subsystem<rt::UISystem>().pixelRect(*ventana);
    if (r.w <= 0.0f || r.h <= 0.0f) return;
    const glm::vec4 visto{r.x, r.y, r.w, r.h};
    const float campo = camara->fieldOfView();
    if (visto == visto_ && campo == campo_) return;
    visto_ = visto;
    campo_ = campo;
    // Under the window, at a depth in front of the home pet, facing the camera.
    constexpr float kProfundidad = 4.0f;
    const glm::vec3 pie = camara->screenToWorldPoint(r.x + r.w * 0.5f, r.y + r.h * 0.08f, kProfundidad);
    const glm::vec3 techo = camara->screenToWorldPoint(r.x + r.w * 0.5f, r.y + r.h * 0.92f, kProfundidad);
    const glm::vec3 haciaCamara = camara->gameObject().worldPosition() - pie;
    for (const Modelo& m : modelos) {
        if (!m.objeto) continue;
        auto& t = m.objeto->transform();
        t.position = pie;
        t.rotation = glm::angleAxis(std::atan2(haciaCamara.x, haciaCamara.z), glm::vec3(0, 1, 0));
        t.scale = glm::vec3(m.relleno * glm::length(techo - pie) / m.alturaModelo);
    }
}

}  // namespace zibu
