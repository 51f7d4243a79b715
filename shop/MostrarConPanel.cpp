/*
 * Copies the panel's state in the hierarchy onto both lists at each update, touching only objects
 * that differ; no panel counts as hidden.
 */
#include "shop/MostrarConPanel.hpp"

#include "platform/runtime/SceneObject.hpp"

namespace zibu {

void MostrarConPanel::update() {
    const bool visto = panel && panel->activeInHierarchy();
    for (auto* o : objetos)
        if (o && o->activeSelf() != visto) o->setActive(visto);
    for (auto* o : ocultos)
        if (o && o->activeSelf() == visto) o->setActive(!visto);
}

}  // namespace zibu
