/*
 * Numbers the active buttons from 0 and places each by that rank, not by its index in the list.
 */
#include "shop/RejillaTienda.hpp"

#include "platform/runtime/SceneObject.hpp"
#include "platform/ui/Widgets.hpp"

namespace zibu {

// With 4 columns, cell 5 falls in column 1 of row 1.
glm::vec2 RejillaTienda::celda(int i) const {
    const int c = columnas > 0 ? columnas : 1;
    return {primera.x + static_cast<float>(i % c) * paso.x,
            -(primera.y + static_cast<float>(i / c) * paso.y)};
}

void RejillaTienda::ordenar() {
    int i = 0;
    for (auto* b : botones) {
        if (!b || !b->activeSelf()) continue;
        if (auto* r = b->getComponent<rt::RectUI>()) r->anchoredPosition = celda(i);
        ++i;
    }
}

}  // namespace zibu
