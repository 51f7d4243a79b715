/*
 * Records the rectangles and font sizes of an object and its descendants once, at start, then
 * recomputes them whenever the transform's position or scale changes. Each pass works from the
 * recorded values, so repeated scaling never accumulates.
 */
#include "home/PoseAnimadaUI.hpp"

#include <glm/common.hpp>

#include "platform/runtime/SceneObject.hpp"
#include "platform/ui/Widgets.hpp"

namespace zibu {

namespace {
constexpr float kEscalaMinima = 0.01f;
}

void PoseAnimadaUI::tomar(rt::SceneObject& o) {
    Parte p;
    p.rect = o.getComponent<rt::RectUI>();
    if (p.rect) {
        p.posicion = p.rect->anchoredPosition;
        p.tamano = p.rect->sizeDelta;
    }
    p.texto = o.getComponent<rt::Text>();
    if (p.texto) p.letra = p.texto->fontSize;
    // Added before the children are visited, so index 0 is this object, as aplicar() requires.
    partes_.push_back(p);
    // Graphics already disabled at start are left out, so showing the object again does not enable
    // them.
    for (auto& c : o.components())
        if (auto* g = dynamic_cast<rt::Graphic*>(c.get()); g && g->enabled()) graficos_.push_back(g);
    for (auto& hijo : o.children()) tomar(*hijo);
}

void PoseAnimadaUI::start() {
    tomar(gameObject());
    aplicar();
}

void PoseAnimadaUI::update() {
    const auto& t = gameObject().transform();
    if (t.position != posicion_ || t.scale != escala_) aplicar();
}

void PoseAnimadaUI::aplicar() {
    const auto& t = gameObject().transform();
    posicion_ = t.position;
    escala_ = t.scale;
    const glm::vec2 s = glm::max(glm::vec2(t.scale), glm::vec2(0.0f));
    for (std::size_t i = 0; i < partes_.size(); ++i) {
        Parte& p = partes_[i];
        if (p.rect) {
            // The object itself moves; what it holds keeps its place relative to it, scaled.
            p.rect->anchoredPosition = i == 0 ? p.posicion + glm::vec2(t.position) : p.posicion * s;
            p.rect->sizeDelta = p.tamano * s;
        }
        // Text follows the vertical scale alone: size 24 at scale (1, 0.5) becomes 12.
        if (p.texto) p.texto->fontSize = std::max(p.letra * s.y, 0.0f);
    }
    const bool oculto = s.x < kEscalaMinima || s.y < kEscalaMinima;
    // Acts only when the threshold is crossed.
    if (oculto != oculto_) {
        oculto_ = oculto;
        for (auto* g : graficos_) g->setEnabled(!oculto);
    }
}

}  // namespace zibu
