/*
 * Restarts the particle effects in a whole object tree, at any depth, whenever its component is
 * enabled, by walking the components and then the children.
 */
#include "minigames/game4/EfectoAlMostrar.hpp"

#include "platform/anim/ParticleEffect.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu {

namespace {
void disparar(rt::SceneObject& o) {
    for (const auto& c : o.components())
        if (auto* p = dynamic_cast<rt::ParticleEffect*>(c.get())) p->play();
    for (const auto& hijo : o.children()) disparar(*hijo);
}
}  // namespace

void EfectoAlMostrar::onEnable() {
    disparar(gameObject());
}

}  // namespace zibu
