/*
 * Swaps an item icon's swatch for its finished picture, once, looking again only when the
 * miniatures' version changes.
 */
#include "shop/IconoMiniatura.hpp"

#include "platform/render/Miniaturas.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"
#include "platform/ui/Widgets.hpp"

namespace zibu {

void IconoMiniatura::update() {
    auto* m = engine().findSubsystem<rt::Miniaturas>();
    if (!m || !imagen || m->version() == visto_) return;
    // Noted before the checks, so a picture not made yet waits for the next version.
    visto_ = m->version();
    if (puesta_ || !m->hecha(id)) return;
    puesta_ = true;
    imagen->sprite = rt::nombreMiniatura(id);
    imagen->color = {1.0f, 1.0f, 1.0f, 1.0f};
    if (marco) marco->color = {1.0f, 0.98f, 0.93f, 0.92f};
    for (auto* o : ocultar)
        if (o) o->setActive(false);
}

}  // namespace zibu
