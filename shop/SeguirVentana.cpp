/*
 * Turns the window's pixel rectangle into world positions through the camera, then places the
 * models and resizes the cards behind them. The last rectangle and field of view are remembered,
 * so an update with both unchanged does no work and builds no meshes.
 */
#include "shop/SeguirVentana.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/Camera.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"
#include "platform/ui/UISystem.hpp"

namespace zibu {

void SeguirVentana::colocar() {
    if (!ventana || !camara) return;
    const rt::UIRect r = engine().subsystem<rt::UISystem>().pixelRect(*ventana);
    // An empty rectangle is not remembered, so placement is tried again once the window has a
    // size.
    if (r.w <= 0.0f || r.h <= 0.0f) return;
    const glm::vec4 visto{r.x, r.y, r.w, r.h};
    const float campo = camara->fieldOfView();
    if (visto == visto_ && campo == campo_) return;
    visto_ = visto;
    campo_ = campo;
    // Under the window, at a depth in front of the home pet, facing the camera.
    constexpr float kProfundidad = 4.0f;
    // Both points share one depth, so their distance is the world height of 84% of the window.
    const glm::vec3 pie = camara->screenToWorldPoint(r.x + r.w * 0.5f, r.y + r.h * 0.08f, kProfundidad);
    const glm::vec3 techo = camara->screenToWorldPoint(r.x + r.w * 0.5f, r.y + r.h * 0.92f, kProfundidad);
    const glm::vec3 haciaCamara = camara->gameObject().worldPosition() - pie;
    for (const Modelo& m : modelos) {
        if (!m.objeto) continue;
        auto& t = m.objeto->transform();
        t.position = pie;
        // Turning about Y alone keeps the model upright, with its +Z side towards the camera.
        t.rotation = glm::angleAxis(std::atan2(haciaCamara.x, haciaCamara.z), glm::vec3(0, 1, 0));
        // If the points are 2 units apart, a model 4 units tall with relleno 0.5 gets scale 0.25.
        t.scale = glm::vec3(m.relleno * glm::length(techo - pie) / m.alturaModelo);
    }
    for (const Fondo& f : fondos) {
        auto* mr = f.objeto ? f.objeto->getComponent<rt::MeshRenderer>() : nullptr;
        if (!mr) continue;
        const float x0 = r.x - f.margen, y0 = r.y - f.margen, x1 = r.x + r.w + f.margen,
                    y1 = r.y + r.h + f.margen;
        const glm::vec3 a = camara->screenToWorldPoint(x0, y0, f.profundidad);
        const glm::vec3 b = camara->screenToWorldPoint(x1, y0, f.profundidad);
        const glm::vec3 c = camara->screenToWorldPoint(x1, y1, f.profundidad);
        const float ancho = glm::length(b - a), alto = glm::length(c - b);
        if (ancho <= 0.0f || alto <= 0.0f) continue;
        auto& t = f.objeto->transform();
        t.position = (a + c) * 0.5f;
        t.rotation = camara->gameObject().worldRotation();
        t.scale = glm::vec3(1.0f);
        // The pixel radius becomes world units: a card 3 units wide over 600 pixels turns 24
        // pixels into 0.12. Half the shorter side is the limit.
        const float radio = std::min(f.esquina * ancho / (x1 - x0), 0.5f * std::min(ancho, alto));
        mr->setMesh(rt::MeshDesc::roundedBox({ancho, alto, 2.0f * radio + 0.01f}, radio));
    }
}

}  // namespace zibu
