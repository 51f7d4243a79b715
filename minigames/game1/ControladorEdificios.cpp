/*
 * Colours a building whenever it is enabled, slides it left each frame and hands it back to
 * GeneradorEdificios when it touches the obstacles' limit. Without a spawner in the scene it is
 * only hidden.
 */
#include "minigames/game1/ControladorEdificios.hpp"

#include <cctype>
#include <cstdlib>

#include "core/Etiquetas.hpp"
#include "minigames/game1/GeneradorEdificios.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu {

bool ControladorEdificios::LeerColor(const std::string& hex, glm::vec4& out) {
    if (hex.size() != 7 || hex[0] != '#') return false;
    // strtol alone would take signs, blanks or a short number, so each digit is checked first; the
    // cast is needed because isxdigit is undefined for negative values.
    for (std::size_t i = 1; i < 7; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(hex[i]))) return false;
    // "#ECF182" splits into 236, 241 and 130, giving about 0.93, 0.95 and 0.51.
    const long v = std::strtol(hex.c_str() + 1, nullptr, 16);
    out = {static_cast<float>((v >> 16) & 0xFF) / 255.0f, static_cast<float>((v >> 8) & 0xFF) / 255.0f,
           static_cast<float>(v & 0xFF) / 255.0f, 1.0f};
    return true;
}

void ControladorEdificios::start() {
    generadorEdificios = scene().findFirst<GeneradorEdificios>();
    velocidadEdificio = 5.0f;
}

void ControladorEdificios::onEnable() {
    const auto i = engine().random().rangeInt(0, static_cast<std::int32_t>(colores.size()));
    glm::vec4 c;
    if (!LeerColor(colores[static_cast<std::size_t>(i)], c)) return;
    // Changes this renderer's material, so the colour lasts until the next time it is enabled.
    if (auto* mr = gameObject().getComponent<rt::MeshRenderer>()) mr->material.color = c;
}

void ControladorEdificios::update() {
    const float dt = static_cast<float>(engine().clock().deltaTime);
    gameObject().setWorldPosition(gameObject().worldPosition() +
                                  glm::vec3(-velocidadEdificio * dt, 0.0f, 0.0f));
}

void ControladorEdificios::onTriggerEnter(rt::Collider& otro) {
    if (otro.gameObject().tag() != etiquetas::kLimiteObstaculos) return;
    if (generadorEdificios)
        generadorEdificios->Devolver(gameObject());
    else
        gameObject().setActive(false);
}

}  // namespace zibu
