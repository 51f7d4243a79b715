/*
 * Recolours each tab's image every frame from its section's own active flag, so nothing has to
 * announce a change.
 */
#include "shared/Pestanas.hpp"

#include "platform/runtime/SceneObject.hpp"

namespace zibu {

void Pestanas::update() {
    for (const Par& p : pares) {
        if (!p.pestana || !p.seccion) continue;
        if (auto* img = p.pestana->gameObject().getComponent<rt::Image>())
            img->color = p.seccion->activeSelf() ? encendida : apagada;
    }
}

}  // namespace zibu
