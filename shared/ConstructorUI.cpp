/*
 * Builds interface objects by adding a child to a given parent, giving it a placement and its
 * components, and returning the part a caller is likely to adjust. The helpers stack: boton() uses
 * rotulo(), which takes both languages from caption(), has etiqueta() make the text and adds
 * TextoTraducido; ventana(), luna() and barra() rest on imagen(). A caption that is missing or
 * malformed throws instead of showing blank. The vertical() overloads differ from the rest: they
 * change an existing object, storing its tall placement in DisposicionUI beside the wide one.
 */
#include "shared/ConstructorUI.hpp"

#include <algorithm>

#include "platform/services/Content.hpp"
#include "platform/ui/UISystem.hpp"
#include "shared/DisposicionUI.hpp"
#include "shared/TextoTraducido.hpp"

namespace zibu {

// The pivot is the middle, so `offset` places the box's centre and not a corner.
rt::RectUI ConstructorUI::en(glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
    rt::RectUI r;
    r.anchorMin = r.anchorMax = anchor;
    r.pivot = glm::vec2(0.5f);
    r.anchoredPosition = offset;
    r.sizeDelta = size;
    return r;
}

std::vector<std::string> ConstructorUI::caption(const std::string& clave) const {
    auto it = textos_.find(clave);
    if (it == textos_.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_string() ||
        !(*it)[1].is_string())
        throw rt::ContentError("textos: no caption [es, en] for '" + clave + "'");
    return {(*it)[0].get<std::string>(), (*it)[1].get<std::string>()};
}

rt::SceneObject& ConstructorUI::canvas(const std::string& nombre) {
    // The interface follows the pointer before the world does: made before any collider's physics.
    escena_.engine().subsystem<rt::UISystem>();
    auto& o = escena_.createObject(nombre);
    o.addComponent<rt::Canvas>();
    o.addComponent<LienzoAdaptable>();
    return o;
}

rt::SceneObject& ConstructorUI::panel(rt::SceneObject& padre, const std::string& nombre, const rt::RectUI& r,
                                      std::optional<glm::vec4> color) {
    auto& o = padre.addChild(nombre);
    o.addComponent<rt::RectUI>(r);
    if (color) o.addComponent<rt::Image>().color = *color;
    return o;
}

rt::SceneObject& ConstructorUI::ventana(rt::SceneObject& padre, const std::string& nombre,
                                        const rt::RectUI& r, glm::vec4 relleno) {
    auto& o = panel(padre, nombre, r, kMarco);
    o.getComponent<rt::Image>()->sprite = "panel";
    auto& fondo = imagen(o, "Relleno", lleno(), relleno, "panel");
    auto* fr = fondo.gameObject().getComponent<rt::RectUI>();
    // The fill is stretched over the frame, so its sizeDelta is a difference: a 400 x 300 window
    // gets a 386 x 286 fill.
    fr->sizeDelta = glm::vec2(-14.0f);  // the frame's width on each side, 7 units
    // The frame behind it still blocks the pointer for the whole window.
    fondo.raycastTarget = false;
    return o;
}

// The wide placement is recorded only when the component is first added, so a second call replaces
// the tall placement and leaves the wide one as it was.
rt::SceneObject& ConstructorUI::vertical(rt::SceneObject& o, const rt::RectUI& alto) {
    auto* actual = o.getComponent<rt::RectUI>();
    auto* d = o.getComponent<DisposicionUI>();
    if (!d) {
        d = &o.addComponent<DisposicionUI>();
        if (actual) d->ancho = DisposicionUI::Lugar::de(*actual);
    }
    d->alto = DisposicionUI::Lugar::de(alto);
    return o;
}

// Starts from the recorded wide placement when there is one, so calls don't add up: two calls with
// a delta of 50 move the object by 50, not 100.
rt::SceneObject& ConstructorUI::vertical(rt::SceneObject& o, glm::vec2 delta,
                                         std::optional<glm::vec2> tamano) {
    const auto* d = o.getComponent<DisposicionUI>();
    const auto* r = o.getComponent<rt::RectUI>();
    DisposicionUI::Lugar l = d ? d->ancho : r ? DisposicionUI::Lugar::de(*r) : DisposicionUI::Lugar{};
    l.anchoredPosition += delta;
    if (tamano) l.sizeDelta = *tamano;
    rt::RectUI alto;
    l.poner(alto);
    return vertical(o, alto);
}

rt::Image& ConstructorUI::luna(rt::SceneObject& padre, const std::string& nombre, const rt::RectUI& r,
                               int grado) {
    // Keeps the index inside the six colours of kLunas; a grade of 7 is drawn, and numbered, as 5.
    const int g = std::clamp(grado, 0, 5);
    auto& img = imagen(padre, nombre, r, kLunas[g], "luna");
    img.raycastTarget = false;
    if (g > 0) {
        // On the crescent's thick side, dark on every grade's light colour.
        auto& t = etiqueta(img.gameObject(), "Grado",
                           en({0.36f, 0.5f}, {0, 0}, {r.sizeDelta.x * 0.6f, r.sizeDelta.y}),
                           std::to_string(g), std::max(kTextoMinimo, r.sizeDelta.y * 0.5f), kTexto);
        // Lets the numeral shrink further than etiqueta() allows: on a moon 120 high it starts at
        // 60, and its lower limit goes from 36 to 28.
        t.gameObject().getComponent<AjusteTexto>()->minimo = kTextoMinimo;
    }
    return img;
}

// With an empty `clave` the object's name serves as the key, so it must then be in the caption
// table or rotulo() throws.
rt::Button& ConstructorUI::boton(rt::SceneObject& padre, const std::string& nombre, const rt::RectUI& r,
                                 std::function<void()> alClic, const std::string& clave, glm::vec4 color) {
    auto& o = padre.addChild(nombre);
    o.addComponent<rt::RectUI>(r);
    auto& img = o.addComponent<rt::Image>();
    img.color = color;
    img.sprite = "boton";
    auto& b = o.addComponent<rt::Button>();
    // An empty function is not added, since calling one would throw.
    if (alClic) b.addListener(std::move(alClic));
    rotulo(o, "Texto", lleno(), clave.empty() ? nombre : clave, 38.0f);
    return b;
}

rt::Text& ConstructorUI::etiqueta(rt::SceneObject& padre, const std::string& nombre, const rt::RectUI& r,
                                  std::string texto, float tamano, glm::vec4 color) {
    auto& o = padre.addChild(nombre);
    o.addComponent<rt::RectUI>(r);
    auto& t = o.addComponent<rt::Text>();
    t.text = std::move(texto);
    t.fontSize = std::max(tamano, kTextoMinimo);
    t.color = color;
    auto& ajuste = o.addComponent<AjusteTexto>();
    ajuste.texto = &t;
    ajuste.maximo = t.fontSize;
    // Text may shrink to 60% but not below the minimum: size 80 can go down to 48, size 40 only to
    // 28. A size under 28 is raised to it, and then both limits are equal.
    ajuste.minimo = std::max(kTextoMinimo, t.fontSize * 0.6f);
    return t;
}

rt::Text& ConstructorUI::rotulo(rt::SceneObject& padre, const std::string& nombre, const rt::RectUI& r,
                                const std::string& clave, float tamano, glm::vec4 color) {
    // Looked up before anything is created, so a bad key throws without leaving a label behind.
    auto textos = caption(clave);
    auto& t = etiqueta(padre, nombre, r, textos[0], tamano, color);
    auto& tr = t.gameObject().addComponent<TextoTraducido>();
    tr.idiomas = std::move(textos);
    tr.texto = &t;
    return t;
}

rt::Image& ConstructorUI::imagen(rt::SceneObject& padre, const std::string& nombre, const rt::RectUI& r,
                                 glm::vec4 color, const std::string& sprite) {
    auto& o = padre.addChild(nombre);
    o.addComponent<rt::RectUI>(r);
    auto& img = o.addComponent<rt::Image>();
    img.color = color;
    img.sprite = sprite;
    return img;
}

rt::Image& ConstructorUI::barra(rt::SceneObject& padre, const std::string& nombre, const rt::RectUI& r,
                                glm::vec4 color) {
    // The track is the parent of the returned fill, so hiding a whole bar means hiding that
    // parent.
    auto& pista = imagen(padre, nombre + "Fondo", r, {0.3f, 0.25f, 0.35f, 0.35f}, "barra");
    auto& relleno = imagen(pista.gameObject(), nombre, lleno(), color, "barra");
    relleno.type = rt::Image::Type::Filled;
    relleno.raycastTarget = false;
    return relleno;
}

rt::Slider& ConstructorUI::deslizador(rt::SceneObject& padre, const std::string& nombre, const rt::RectUI& r,
                                      float min, float max) {
    auto& o = padre.addChild(nombre);
    o.addComponent<rt::RectUI>(r);
    o.addComponent<rt::Image>().color = {0.3f, 0.25f, 0.35f, 0.35f};
    auto& s = o.addComponent<rt::Slider>();
    s.minValue = min;
    s.maxValue = max;
    // Starts at the upper end, set after the range and without calling listeners.
    s.setValueWithoutNotify(max);
    return s;
}

}  // namespace zibu
