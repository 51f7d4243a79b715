/*
 * Sets the sky's rotation from total game time instead of adding steps: at 90 s it is 45.
 */
#include "home/rotarSkybox.hpp"

#include "platform/render/Sky.hpp"
#include "platform/runtime/Engine.hpp"

namespace zibu {

void rotarSkybox::update() {
    if (auto* cielo = rt::Sky::main(scene()))
        cielo->material.setFloat(rt::Sky::kRotation,
                                 static_cast<float>(kGradosPorSegundo * engine().clock().time));
}

}  // namespace zibu
