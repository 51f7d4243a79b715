#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Component.hpp"
#include "platform/ui/Widgets.hpp"

namespace zibu {

// An interface object's placement in each shape of the window: wide (landscape, also square) and
// tall (portrait). The canvas's LienzoAdaptable puts in the one that fits.
class DisposicionUI : public rt::ComponentOf<DisposicionUI> {
  public:
    ZIBU_COMPONENT(DisposicionUI)
    // A rectangle's placement fields (a RectUI is a component and is not copied whole).
    struct Lugar {
        glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, anchoredPosition{0.0f}, sizeDelta{100.0f};
        static Lugar de(const rt::RectUI& r) {
            return {r.anchorMin, r.anchorMax, r.pivot, r.anchoredPosition, r.sizeDelta};
        }
        void poner(rt::RectUI& r) const {
            r.anchorMin = anchorMin;
            r.anchorMax = anchorMax;
            r.pivot = pivot;
            r.anchoredPosition = anchoredPosition;
            r.sizeDelta = sizeDelta;
        }
    };
    Lugar ancho, alto;
    void aplicar(bool vertical);
};

// On a canvas: its reference area follows the window's shape (a tall window gets a tall area, so
// the interface keeps its size instead of shrinking to a third), and every DisposicionUI under it
// takes the arrangement of that shape. Placed again whenever the window turns.
class LienzoAdaptable : public rt::ComponentOf<LienzoAdaptable> {
  public:
    ZIBU_COMPONENT(LienzoAdaptable)
    glm::vec2 referenciaAncho{1920.0f, 1080.0f}, referenciaAlto{1080.0f, 1920.0f};

    static bool esVertical(int ancho, int alto) { return alto > ancho; }
    void start() override { colocar(); }
    void update() override { colocar(); }
    // Places everything for the current window (now, not at the next frame).
    void colocar(bool forzar = false);

  private:
    int vertical_ = -1;
};

// A label's text shrinks, down to `minimo` canvas units, until it fits its box: on one line if it
// can, else wrapped in as many lines as the box holds. Widths are estimated from the sans-serif face's
// proportions, erring wide, so a fitted text really fits.
class AjusteTexto : public rt::ComponentOf<AjusteTexto> {
  public:
    ZIBU_COMPONENT(AjusteTexto)
    float maximo = 40.0f, minimo = 28.0f;
    rt::Text* texto = nullptr;

    void start() override { ajustar(); }
    void update() override { ajustar(); }
    void ajustar();
    // The largest size from maximo down to minimo at which the text fits a box of w x h canvas units
    // (minimo when none does).
    static float tamanoQueCabe(std::string_view texto, float w, float h, float maximo, float minimo);
    // Estimated width of one line of text at that size, in the same units.
    static float anchoEstimado(std::string_view texto, float tamano);

  private:
    // The box in canvas units, measured again only when what places it changed; false when it is
    // not under a canvas.
    bool medirCaja(glm::vec2& caja);
    std::string ultimo_;
    glm::vec2 caja_{-1.0f};
    glm::ivec2 pantalla_{-1};
    int esperar_ = 0;  // frames until the box is measured again with the same text and screen
    // What the box was last measured from: the canvas and the rectangles up to it (found again when
    // the scene's structure changed), the canvas's scale and the rectangles' values, bit for bit.
    const rt::Scene* escena_ = nullptr;
    std::uint64_t versionEstructura_ = 0;
    const rt::Canvas* canvas_ = nullptr;
    std::vector<const rt::RectUI*> rects_;
    std::vector<DisposicionUI::Lugar> lugares_;
    glm::ivec2 pantallaMedida_{-1};
    float escala_ = 0.0f;
    bool medida_ = false;
    glm::vec2 cajaMedida_{0.0f};
};

}  // namespace zibu
