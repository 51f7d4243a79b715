/*
 * Adds up game time and puts the matching picture name on the renderer at each update, wrapping
 * round at the end of the list.
 */
#include "home/AnimacionPantallas.hpp"

#include <cmath>

#include "platform/render/MeshRenderer.hpp"
#include "platform/runtime/Engine.hpp"

namespace zibu {

int AnimacionPantallas::Frame(float tiempo, float velocidad, int cuantos) {
    if (cuantos <= 0) return 0;
    const double n = std::floor(static_cast<double>(tiempo) * static_cast<double>(velocidad));
    if (!std::isfinite(n)) return 0;
    // Wrapping before the cast keeps a large count within int. At 1.25 s and 10 per second, 12 of
    // 5 frames gives 2; a count of -1 gives 4.
    const double r = std::fmod(n, static_cast<double>(cuantos));
    return static_cast<int>(r < 0 ? r + cuantos : r);
}

void AnimacionPantallas::start() {
    objectoRenderer = gameObject().getComponent<rt::MeshRenderer>();
}

void AnimacionPantallas::update() {
    tiempoAnimacion += static_cast<float>(engine().clock().deltaTime);
    if (!objectoRenderer || framesTexturas.empty()) return;
    const int i = Frame(tiempoAnimacion, velocidadAnimacion, static_cast<int>(framesTexturas.size()));
    objectoRenderer->material.mainTexture = framesTexturas[static_cast<std::size_t>(i)];
}

}  // namespace zibu
