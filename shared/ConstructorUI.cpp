#include "shared/ConstructorUI.hpp"

#include "platform/services/Content.hpp"
#include "platform/ui/UISystem.hpp"
#include "shared/TextoTraducido.hpp"

namespace zibu {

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
    return o;
}

rt::SceneObject& ConstructorUI::panel(rt::SceneObject& padre, const std::string& nombre, const rt::RectUI& r,
                                      std::optional<glm::vec4> color) {
    auto& o = padre.addChild(nombre);
    o.addComponent<rt::RectUI>(r);
    if (color) o.addComponent<rt::Image>().color = *color;
    return o;
}

rt::Button& ConstructorUI::boton(rt::SceneObject& padre, const std::string& nombre, const rt::RectUI& r,
                                 std::function<void()> alClic, const std::string& clave, glm::vec4 color) {
    auto& o = padre.addChild(nombre);
    o.addComponent<rt::RectUI>(r);
    auto& img = o.addComponent<rt::Image>();
    img.color = color;
    img.sprite = "boton";
    auto& b = o.addComponent<rt::Button>();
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
    t.fontSize = tamano;
    t.color = color;
    return t;
}

rt::Text& ConstructorUI::rotulo(rt::SceneObject& padre, const std::string& nombre, const rt::RectUI& r,
                                const std::string& clave, float tamano, glm::vec4 color) {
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
    s.setValueWithoutNotify(max);
    return s;
}

}  // namespace zibu
