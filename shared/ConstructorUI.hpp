#pragma once
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/runtime/Scene.hpp"
#include "platform/ui/Widgets.hpp"

namespace zibu {

// Small helpers that build a scene's interface objects (home, shop, minigames); captions come from a
// table of [Spanish, English] texts by key.
class ConstructorUI {
  public:
    ConstructorUI(rt::Scene& escena, nlohmann::json textos) : escena_(escena), textos_(std::move(textos)) {}

    // Placement: anchored at `anchor` (fractions of the parent), offset in canvas units, sized.
    static rt::RectUI en(glm::vec2 anchor, glm::vec2 offset, glm::vec2 size);
    static rt::RectUI lleno() { return rt::RectUI::stretch(); }

    // A root that keeps its size in wide and tall windows (see LienzoAdaptable).
    rt::SceneObject& canvas(const std::string& nombre);
    // A container; with a colour it is drawn and blocks the pointer.
    rt::SceneObject& panel(rt::SceneObject& padre, const std::string& nombre, const rt::RectUI& r,
                           std::optional<glm::vec4> color = std::nullopt);
    // A window as a finished game has one: opaque, rounded, framed, with a shadow. Its fill is its
    // first child, "Relleno", so everything added later is drawn over it.
    rt::SceneObject& ventana(rt::SceneObject& padre, const std::string& nombre, const rt::RectUI& r,
                             glm::vec4 relleno = kPanel);
    // The object's placement in a tall window (it keeps its present one for wide windows).
    static rt::SceneObject& vertical(rt::SceneObject& o, const rt::RectUI& alto);
    // In a tall window, the same placement moved by `delta` and, when given, of another size.
    static rt::SceneObject& vertical(rt::SceneObject& o, glm::vec2 delta,
                                     std::optional<glm::vec2> tamano = {});
    // A moon of grade 1..5 (0: no grade) with its numeral on it, so that grades differ by more than colour.
    rt::Image& luna(rt::SceneObject& padre, const std::string& nombre, const rt::RectUI& r, int grado);
    rt::Button& boton(rt::SceneObject& padre, const std::string& nombre, const rt::RectUI& r,
                      std::function<void()> alClic, const std::string& clave = "", glm::vec4 color = kBoton);
    rt::Text& etiqueta(rt::SceneObject& padre, const std::string& nombre, const rt::RectUI& r,
                       std::string texto, float tamano = 40.0f, glm::vec4 color = kTexto);
    // A label whose text is the caption of `clave` in the pet's language.
    rt::Text& rotulo(rt::SceneObject& padre, const std::string& nombre, const rt::RectUI& r,
                     const std::string& clave, float tamano = 40.0f, glm::vec4 color = kTexto);
    rt::Image& imagen(rt::SceneObject& padre, const std::string& nombre, const rt::RectUI& r, glm::vec4 color,
                      const std::string& sprite = "");
    // A bar: a dark track and a filled picture inside it, returned.
    rt::Image& barra(rt::SceneObject& padre, const std::string& nombre, const rt::RectUI& r, glm::vec4 color);
    rt::Slider& deslizador(rt::SceneObject& padre, const std::string& nombre, const rt::RectUI& r, float min,
                           float max);

    static constexpr glm::vec4 kBoton{0.98f, 0.72f, 0.36f, 1.0f};
    static constexpr glm::vec4 kTexto{0.22f, 0.16f, 0.28f, 1.0f};
    static constexpr glm::vec4 kPanel{1.0f, 0.97f, 0.92f, 1.0f};
    static constexpr glm::vec4 kMarco{0.55f, 0.38f, 0.58f, 1.0f};
    // One colour per moon grade, 0..5.
    static constexpr glm::vec4 kLunas[6] = {{0.7f, 0.7f, 0.7f, 1},  {0.75f, 0.85f, 1.0f, 1},
                                            {0.55f, 0.9f, 0.6f, 1}, {0.95f, 0.6f, 0.85f, 1},
                                            {0.74f, 0.62f, 1.0f, 1}, {1.0f, 0.55f, 0.3f, 1}};
    // No text is set smaller than this, in canvas units: 18 pixels in a 1280 x 720 window or a
    // 720 x 1280 one, and as large as the window allows in smaller ones.
    static constexpr float kTextoMinimo = 28.0f;

  private:
    std::vector<std::string> caption(const std::string& clave) const;
    rt::Scene& escena_;
    nlohmann::json textos_;
};

}  // namespace zibu
