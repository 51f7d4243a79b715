/*
 * Fills the shop panel in one pass: a short-lived builder adds the controllers first, then a grid
 * of item buttons per section, and finally the money and price cards, the action button and the
 * tabs. The catalogue drives the buttons, and an item's index there is also its number and its
 * place in the controller's list. The steps store pointers to what they make in the three
 * controllers, so these must exist before the first grid is built. Item pictures are only
 * requested here; a flat colour swatch stands in for each until it comes.
 */
#include "shop/InterfazTienda.hpp"

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "home/ControladorUIMenuPrincipal.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/Miniaturas.hpp"
#include "platform/render/Sky.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/Scene.hpp"
#include "platform/services/Content.hpp"
#include "shared/ConstructorUI.hpp"
#include "shared/ModeloZibu.hpp"
#include "shared/Pestanas.hpp"
#include "shared/TextoTraducido.hpp"
#include "shop/AvisoCompra.hpp"
#include "shop/CatalogoTienda.hpp"
#include "shop/ControladorUITienda.hpp"
#include "shop/IconoMiniatura.hpp"
#include "shop/InfoZibuAcc1.hpp"
#include "shop/InfoZibuAcc2.hpp"
#include "shop/InfoZibuAcc3.hpp"
#include "shop/InfoZibuAlimentos.hpp"
#include "shop/InfoZibuSkins.hpp"
#include "shop/RejillaTienda.hpp"
#include "shop/TiendaItemsSeleccion.hpp"
#include "shop/UITiendaTextoDatos.hpp"

namespace zibu {

namespace {

using glm::vec2;
using glm::vec4;
using nlohmann::json;

// The same star and grade colours as the home menu's money rows.
constexpr vec4 kEstrella{1.0f, 0.84f, 0.25f, 1.0f};
constexpr vec4 kTarjeta{1.0f, 0.97f, 0.92f, 1.0f};
// Used for the selection marker and for the seasonal items' little star, so a change here shows in
// both.
constexpr vec4 kSeleccion{1.0f, 0.72f, 0.2f, 1.0f};
constexpr vec4 kEquipado{0.3f, 0.78f, 0.45f, 1.0f};
constexpr vec4 kClaro{1.0f, 1.0f, 1.0f, 1.0f};

// The shop's grid: at most this many items per category.
constexpr int kColumnas = 4, kFilas = 3;
// With the grid's steps of 245 by 205, this size leaves 19 units between neighbouring buttons both
// ways.
constexpr vec2 kCelda{226, 186};
// In a tall window the left column (money, preview, name, price, buy) goes on top, centred, and the
// tabs and the grid below it.
constexpr vec2 kColumnaAlto{200, 0}, kRejillaAlto{-615, -780};

// Placement by the centre's distance from the panel's top-left corner (y down), in canvas units.
rt::RectUI arriba(float x, float y, float w, float h) {
    // Anchored positions grow upward from the top-left anchor, hence the minus: a y of 195 lands
    // 195 units below the parent's top edge.
    return ConstructorUI::en({0.0f, 1.0f}, {x, -y}, {w, h});
}
// Offsets from the parent's centre with y up, unlike arriba: a negative y goes towards the bottom.
rt::RectUI centro(float x, float y, float w, float h) {
    return ConstructorUI::en({0.5f, 0.5f}, {x, y}, {w, h});
}

void traducir(rt::Text& t, std::vector<std::string> idiomas) {
    auto& tr = t.gameObject().addComponent<TextoTraducido>();
    tr.idiomas = std::move(idiomas);
    tr.texto = &t;
}

// The home scene's light and sky, for the items' pictures to be lit as the pet is.
struct Luz {
    rt::LightDef luz;
    glm::quat giro{1, 0, 0, 0};
    rt::SkyDef cielo;
    vec4 tinte{1.0f};
};
// Without a main light or sky the defaults of Luz stay: default definitions, no rotation and a
// white tint. The result holds copies, not the home scene's own components.
Luz luzDe(const rt::Scene& escena) {
    Luz l;
    if (const rt::Light* s = rt::Light::main(escena)) {
        l.luz = s->def();
        l.giro = s->gameObject().worldRotation();
    }
    if (const rt::Sky* c = rt::Sky::main(escena)) {
        l.cielo = c->def();
        l.tinte = c->material.color;
    }
    return l;
}
// The rotation and the sky's tint travel beside the two definitions, so they are put back
// separately, on the light's object and on the sky's material.
void iluminar(rt::Scene& estudio, const Luz& l) {
    auto& sol = estudio.createObject("Sol");
    sol.transform().rotation = l.giro;
    sol.addComponent<rt::Light>(l.luz);
    auto& cielo = estudio.createObject("Cielo");
    cielo.addComponent<rt::Sky>(l.cielo).material.color = l.tinte;
}

// The first part's colour of a look, for the button's swatch.
vec4 colorDeLook(const json& piezas, vec4 porDefecto) {
    // A look that is no array, is empty or starts with something other than an object gives
    // porDefecto. A first part without a colour gives white instead, since colorDeHex turns
    // whatever it cannot read into white.
    if (!piezas.is_array() || piezas.empty() || !piezas[0].is_object()) return porDefecto;
    return InfoZibuItem::colorDeHex(piezas[0].value("color", std::string()));
}

// Lives for one construir call and holds its arguments by reference. Whatever must outlast it,
// such as a press handler or a picture request, captures copies or component pointers and not this
// object.
class Constructor {
  public:
    Constructor(rt::Scene& escena, ControladorUIMenuPrincipal& menu, const CatalogoTienda& catalogo,
                const json& modelos, const json& textos)
        : escena_(escena),
          menu_(menu),
          cat_(catalogo),
          modelos_(modelos),
          ui_(escena, textos),
          textos_(textos) {}

    InterfazTienda construir();

  private:
    rt::SceneObject& seccion(const char* nombre);
    void tarjetas(rt::SceneObject& panel);
    void botonAccion(rt::SceneObject& panel);
    void pestanas(rt::SceneObject& panel);
    rt::SceneObject& tarjeta(rt::SceneObject& padre, const char* nombre, const rt::RectUI& r);
    template <class T>
    void rejilla(rt::SceneObject& sec, Categoria c, const char* clase, std::vector<T*>& lista,
                 rt::SceneObject*& seleccion, rt::SceneObject** equipado);
    InfoZibuItem& botonItem(rt::SceneObject& sec, Categoria c, const char* clase, std::size_t n, vec2 pos);
    // The item's picture over its swatch, asked of the miniatures; the swatch stays until it comes.
    void miniatura(rt::SceneObject& boton, const std::string& id,
                   std::function<void(rt::SceneObject&)> modelo, std::vector<rt::SceneObject*> swatch,
                   glm::vec3 desde);

    rt::Scene& escena_;
    ControladorUIMenuPrincipal& menu_;
    const CatalogoTienda& cat_;
    const json& modelos_;
    ConstructorUI ui_;
    const json& textos_;
    // Set at the start of construir; the other methods write through these three without checking
    // them.
    TiendaItemsSeleccion* t_ = nullptr;
    ControladorUITienda* p_ = nullptr;
    UITiendaTextoDatos* x_ = nullptr;
    Luz luz_;
};

// Both images start fully transparent, so the swatch made before them stays visible at first. The
// same id goes to the component and to the request, so it has to be different for each item.
void Constructor::miniatura(rt::SceneObject& boton, const std::string& id,
                            std::function<void(rt::SceneObject&)> modelo,
                            std::vector<rt::SceneObject*> swatch, glm::vec3 desde) {
    // A framed game icon: a soft disc the model stands out of a little.
    auto& marco = ui_.imagen(boton, "Marco", centro(0, 38, 96, 96), {1.0f, 1.0f, 1.0f, 0.0f}, "circulo");
    // The decoration on a button does not take the pointer, so a press on it reaches the button
    // itself.
    marco.raycastTarget = false;
    auto& img = ui_.imagen(boton, "Miniatura", centro(0, 38, 108, 108), {1.0f, 1.0f, 1.0f, 0.0f}, "circulo");
    img.raycastTarget = false;
    auto& icono = img.gameObject().addComponent<IconoMiniatura>();
    icono.id = id;
    icono.imagen = &img;
    icono.marco = &marco;
    icono.ocultar = std::move(swatch);
    rt::PedidoMiniatura p;
    p.id = id;
    p.ancho = p.alto = 128;
    p.encuadre.desde = desde;
    // The light and the model maker are captured by value, so the request does not depend on this
    // builder still existing when it is carried out.
    p.construir = [luz = luz_, modelo = std::move(modelo)](rt::Scene& estudio) {
        iluminar(estudio, luz);
        modelo(estudio.createObject("Modelo"));
    };
    escena_.engine().subsystem<rt::Miniaturas>().pedir(std::move(p));
}

// A section missing from the scene stops the build with an error that names it, so the controller
// is not left with a null section.
rt::SceneObject& Constructor::seccion(const char* nombre) {
    if (!menu_.interfazMenuTienda) throw rt::ContentError("home scene: no shop panel 'interfazMenuTienda'");
    auto* s = menu_.interfazMenuTienda->child(nombre);
    if (!s) throw rt::ContentError(std::string("home scene: the shop panel has no section '") + nombre + "'");
    return *s;
}

InterfazTienda Constructor::construir() {
    auto& panel = *menu_.interfazMenuTienda;
    // Read before the first item button is made, because miniatura copies luz_ into each request.
    luz_ = luzDe(escena_);
    // The panel itself is clear, so the 3D preview shows through its left part; the cards and the
    // sections carry their own backgrounds. It still takes presses, as the panel always did.
    if (auto* fondo = panel.getComponent<rt::Image>()) {
        fondo->color.a = 0.0f;
        fondo->raycastTarget = false;  // and lets the pointer through to the preview behind it
    }

    // The controllers live inside the panel: they run only while the shop is open, which keeps the
    // food menu's own browsing free while the shop is closed.
    auto& ctl = panel.addChild("ControladoresTienda");
    // These come before the grids, cards and tabs, which all store their pointers in them.
    t_ = &ctl.addComponent<TiendaItemsSeleccion>();
    p_ = &ctl.addComponent<ControladorUITienda>();
    x_ = &ctl.addComponent<UITiendaTextoDatos>();
    p_->seccionSkins = &seccion("seccionSkins");
    p_->seccionAcc1 = &seccion("seccionAcc1");
    p_->seccionAcc2 = &seccion("seccionAcc2");
    p_->seccionAcc3 = &seccion("seccionAcc3");
    p_->seccionAlimentos = &seccion("seccionAlimentos");
    // The two tall-window shifts bring both columns to the same centre: 1135 - 615 = 520 here, and
    // 320 + 200 = 520 for the left column. Shifting the section is enough, as its card and buttons
    // are its children.
    for (auto* sec :
         {p_->seccionSkins, p_->seccionAcc1, p_->seccionAcc2, p_->seccionAcc3, p_->seccionAlimentos})
        ConstructorUI::vertical(*sec, kRejillaAlto);

    rejilla(*p_->seccionSkins, Categoria::Skins, "InfoZibuSkins", t_->zibuInfoSkin, t_->uiBotonSkinSeleccion,
            &t_->uiBotonSkinEquipado);
    rejilla(*p_->seccionAcc1, Categoria::Acc1, "InfoZibuAcc1", t_->zibuInfoAcc1, t_->uiBotonAcc1Seleccion,
            &t_->uiBotonAcc1Equipado);
    rejilla(*p_->seccionAcc2, Categoria::Acc2, "InfoZibuAcc2", t_->zibuInfoAcc2, t_->uiBotonAcc2Seleccion,
            &t_->uiBotonAcc2Equipado);
    rejilla(*p_->seccionAcc3, Categoria::Acc3, "InfoZibuAcc3", t_->zibuInfoAcc3, t_->uiBotonAcc3Seleccion,
            &t_->uiBotonAcc3Equipado);
    // Foods are not worn, so this grid gets no badge to mark one.
    rejilla(*p_->seccionAlimentos, Categoria::Alimentos, "InfoZibuAlimentos", t_->zibuInfoAlimentos,
            t_->uiBotonAlimentoSeleccion, nullptr);
    // The food section opens on the first food offered.
    if (cat_.alimentos.size() > 1 && cat_.alimentos[0].reservado) t_->alimentoSeleccion = 1;
    auto& enCasa =
        ui_.rotulo(*p_->seccionAlimentos, "etiquetaEnCasa", arriba(1290, 880, 300, 56), "etiquetaEnCasa", 32);
    // Right-aligned, the label ends at x 1290 + 150 = 1440, just before the count's box, which
    // begins at 1510 - 60 = 1450.
    enCasa.align = rt::Text::Align::Right;
    x_->textoCantidadAlimento =
        &ui_.etiqueta(*p_->seccionAlimentos, "textoCantidadAlimento", arriba(1510, 880, 120, 56), "x0", 36);

    tarjetas(panel);
    botonAccion(panel);
    pestanas(panel);

    InterfazTienda out;
    out.catalogo = t_;
    out.panel = p_;
    // The window covers y 240 to 620, between the money card, which ends at 235, and the name
    // card, which starts at 625. Moving or resizing one of the three means checking the others.
    out.ventanaPreview = &panel.addChild("ventanaPreview");
    out.ventanaPreview->addComponent<rt::RectUI>(arriba(320, 430, 560, 380));
    ConstructorUI::vertical(*out.ventanaPreview, kColumnaAlto);
    return out;
}

// Children are drawn in the order they are added: swatch, picture, name strip, star. The order
// shows, because the picture reaches down to 38 - 54 = -16 and the strip begins at -50 + 37 = -13,
// so the strip covers the picture's lowest edge.
InfoZibuItem& Constructor::botonItem(rt::SceneObject& sec, Categoria c, const char* clase, std::size_t n,
                                     vec2 pos) {
    const ItemTienda& it = c == Categoria::Alimentos ? cat_.alimentos[n] : cat_.lista(c)[n];
    auto& o = sec.addChild(std::string(clase) + "_" + std::to_string(n));
    o.addComponent<rt::RectUI>(arriba(pos.x, pos.y, kCelda.x, kCelda.y));
    auto& img = o.addComponent<rt::Image>();
    img.sprite = "boton";
    img.color = InfoZibuItem::colorDeHex(InfoZibuItem::colorOscuro);  // until the owned check runs
    o.addComponent<rt::Button>();
    InfoZibuItem* info = nullptr;
    switch (c) {
        case Categoria::Skins: {
            auto& s = o.addComponent<InfoZibuSkins>();
            // Both materials are set before the picture is asked for, because its model is built
            // from them.
            s.zibuSkinCuerpo = materialDe(it.cuerpo, it.patronCuerpo);
            s.zibuSkinRostro = materialDe(it.rostro, it.patronRostro);
            s.evento = it.evento;
            auto& cuerpo = ui_.imagen(o, "MuestraCuerpo", centro(0, 36, 84, 84),
                                      InfoZibuItem::colorDeHex(it.cuerpo), "circulo");
            cuerpo.raycastTarget = false;
            // The face lies wholly within the 84-unit body disc, so it has to be added after it to
            // be seen.
            auto& rostro = ui_.imagen(o, "MuestraRostro", centro(0, 29, 46, 38),
                                      InfoZibuItem::colorDeHex(it.rostro), "circulo");
            rostro.raycastTarget = false;
            miniatura(o, "tienda/skin/" + std::to_string(n),
                      [piel = PielZibu{s.zibuSkinCuerpo, s.zibuSkinRostro}](rt::SceneObject& m) {
                          construirModeloZibu(m, piel);
                      },
                      {&cuerpo.gameObject(), &rostro.gameObject()}, {0.3f, 0.12f, 1.0f});
            info = &s;
            break;
        }
        case Categoria::Acc1:
        case Categoria::Acc2:
        case Categoria::Acc3: {
            // The event list belongs to the shared base and is set once through this pointer;
            // noAntenas is set in each branch, on the concrete class.
            InfoZibuItemEvento* a = nullptr;
            if (c == Categoria::Acc1) {
                auto& a1 = o.addComponent<InfoZibuAcc1>();
                a1.noAntenas = it.noAntenas;
                a = &a1;
            } else if (c == Categoria::Acc2) {
                auto& a2 = o.addComponent<InfoZibuAcc2>();
                a2.noAntenas = it.noAntenas;
                a = &a2;
            } else {
                auto& a3 = o.addComponent<InfoZibuAcc3>();
                a3.noAntenas = it.noAntenas;
                a = &a3;
            }
            a->evento = it.evento;
            auto& icono = ui_.imagen(o, "Icono", centro(0, 36, 80, 80),
                                     colorDeLook(it.modelo, {0.85f, 0.85f, 0.88f, 1.0f}), "circulo");
            icono.raycastTarget = false;
            // An accessory without a model asks for no picture and keeps its plain swatch for
            // good.
            if (it.modelo.is_array() && !it.modelo.empty()) {
                // Accessory 2 of the first kind gets "tienda/InfoZibuAcc1/2". The class name keeps
                // equal numbers of the three kinds apart, and the id also tells which item an
                // error in its parts is about.
                const std::string id = std::string("tienda/") + clase + "/" + std::to_string(n);
                miniatura(o, id,
                          [modelo = it.modelo, id](rt::SceneObject& m) {
                              construirPiezas(m, modelo, "catalogo.json: " + id);
                          },
                          {&icono.gameObject()}, {0.45f, 0.4f, 1.0f});
            }
            info = a;
            break;
        }
        case Categoria::Alimentos: {
            auto& f = o.addComponent<InfoZibuAlimentos>();
            f.alimentacion = it.alimentacion;
            f.salud = it.salud;
            // value() returns a copy, which this reference keeps alive to the end of the case. If
            // the key is absent the list is empty, and the foods fall back to the default swatch
            // colour with no picture.
            const auto& looks = modelos_.value("alimentos", json::array());
            auto& icono =
                ui_.imagen(o, "Icono", centro(0, 36, 80, 80),
                           colorDeLook(n < looks.size() ? looks[n] : json(), {0.85f, 0.85f, 0.88f, 1.0f}),
                           f.esMedicina() ? "corazon" : "circulo");
            icono.raycastTarget = false;
            // Looks are matched to foods by number, and the list may be shorter than the
            // catalogue. The look is copied into the request because looks ends with this case.
            if (n < looks.size() && looks[n].is_array() && !looks[n].empty()) {
                const std::string id = "tienda/alimento/" + std::to_string(n);
                miniatura(o, id,
                          [modelo = looks[n], id](rt::SceneObject& m) {
                              construirPiezas(m, modelo, "modelos_principal.json: " + id);
                          },
                          {&icono.gameObject()}, {0.3f, 0.55f, 1.0f});
            }
            info = &f;
            break;
        }
        case Categoria::Ninguna:
            break;
    }
    // The fields common to the five classes are filled once, after the switch. numero is the
    // catalogue index, so a selection number also finds the item in its category's list.
    info->numero = static_cast<std::int32_t>(n);
    info->precio1 = it.precio1;
    info->precio2 = it.precio2;
    info->grado = it.grado;
    info->idiomas = it.nombre;
    // The name sits on a light strip, readable on a dark (not owned) button as on a light one.
    // Two lines of the smallest text fit, for the longer names.
    auto& tira = ui_.imagen(o, "TiraNombre", centro(0, -50, 214, 74), {1.0f, 1.0f, 1.0f, 0.92f}, "boton");
    tira.raycastTarget = false;
    // The label starts with the first language's name, and traducir then hands it the whole list.
    auto& nombre = ui_.etiqueta(tira.gameObject(), "Nombre", centro(0, 0, 204, 72), it.nombre[0], 30);
    traducir(nombre, it.nombre);
    if (!it.evento.empty())  // a seasonal item carries a little star
        ui_.imagen(o, "Temporada", centro(-84, 66, 40, 40), kSeleccion, "estrella").raycastTarget = false;
    return *info;
}

// T, c and clase have to name the same item class: botonItem chooses the component by c alone, and
// the result is cast to T without a check. An Acc2 list passed with Categoria::Acc1 would hold
// pointers of the wrong type.
template <class T>
void Constructor::rejilla(rt::SceneObject& sec, Categoria c, const char* clase, std::vector<T*>& lista,
                          rt::SceneObject*& seleccion, rt::SceneObject** equipado) {
    const std::size_t n = c == Categoria::Alimentos ? cat_.alimentos.size() : cat_.lista(c).size();
    // The limit is 4 x 3 = 12 and counts a reserved food 0 too, although it takes no cell; a full
    // food list of 12 then shows 11.
    if (n > static_cast<std::size_t>(kColumnas * kFilas))
        throw rt::ContentError(std::string("catalogo.json: the shop shows at most ") +
                               std::to_string(kColumnas * kFilas) + " items per category");
    // The section's own card, first so that everything of the section is drawn on it.
    ui_.ventana(sec, "fondo", arriba(1135, 590, 1010, 680), kTarjeta)
        .getComponent<rt::Image>()
        ->raycastTarget = true;
    auto& rejilla = sec.addComponent<RejillaTienda>();
    // One and a half steps left of the card's centre, so four columns sit evenly about it: x
    // 767.5, 1012.5, 1257.5 and 1502.5. The rows fall at y 395, 600 and 805. These values must be
    // set before celda is first used below.
    rejilla.primera = {1135.0f - 1.5f * 245.0f, 395.0f};
    rejilla.paso = {245.0f, 205.0f};
    rejilla.columnas = kColumnas;
    // The grid answers with y up, while arriba expects y down and negates it again, so the sign is
    // turned here.
    auto celda = [&rejilla](std::size_t i) {
        const vec2 p = rejilla.celda(static_cast<int>(i));
        return vec2(p.x, -p.y);
    };
    // The selection marker glows behind the selected button.
    auto& marca =
        ui_.imagen(sec, "marcaSeleccion", arriba(celda(0).x, celda(0).y, kCelda.x + 22, kCelda.y + 22),
                   kSeleccion, "boton");
    marca.raycastTarget = false;
    seleccion = &marca.gameObject();
    for (std::size_t i = 0; i < n; ++i) {
        // The button's index is the same in lista, in the grid and in the catalogue, so hidden
        // items are still added. The position given is provisional: with food 0 hidden, food 1 is
        // made at cell 1 and the grid then moves it to cell 0.
        lista.push_back(static_cast<T*>(&botonItem(sec, c, clase, i, celda(i))));
        rejilla.botones.push_back(&lista.back()->gameObject());
        // Food 0 keeps its place in the lists but is never offered: the grid leaves it out.
        if (c == Categoria::Alimentos && cat_.alimentos[i].reservado)
            lista.back()->gameObject().setActive(false);
    }
    if (equipado) {
        // The worn item's badge, on top of the buttons.
        auto& e = sec.addChild("marcaEquipado");
        // The marker has a button's full size but no image of its own, so moving it onto a button
        // puts the badge at that button's corner.
        e.addComponent<rt::RectUI>(arriba(celda(0).x, celda(0).y, kCelda.x, kCelda.y));
        // Anchored to the top-right corner with its centre 12 units inside, the 52-unit disc
        // sticks out 26 - 12 = 14 units past the button's edges.
        auto& badge =
            ui_.imagen(e, "insignia", ConstructorUI::en({1, 1}, {-12, -12}, {52, 52}), kEquipado, "circulo");
        badge.raycastTarget = false;
        ui_.etiqueta(badge.gameObject(), "marca", ConstructorUI::lleno(), "\u2713", 34, kClaro);
        *equipado = &e;
    }
}

// Builds the left column's cards and hands their parts on: the labels go to x_, and the icons and
// price cards that are shown or hidden go to p_.
void Constructor::tarjetas(rt::SceneObject& panel) {
    // The player's stars and the moons of the selected item's grade.
    auto& dinero = tarjeta(panel, "tarjetaDinero", arriba(320, 195, 560, 80));
    ConstructorUI::vertical(dinero, kColumnaAlto);
    ui_.imagen(dinero, "iconoEstrellaTienda", centro(-235, 0, 56, 56), kEstrella, "estrella").raycastTarget =
        false;
    x_->textoDineroTotal = &ui_.etiqueta(dinero, "textoDineroTienda", centro(-120, 0, 160, 70), "0", 40);
    // Beside the total, an item without a moon price shows icon 0 with the grade-1 count, so icon 0
    // is drawn as a grade-1 moon.
    for (std::size_t g = 0; g < 6; ++g) {
        // The six moons share one place and are indexed by grade, so they are meant to be shown
        // one at a time.
        auto& l = ui_.luna(dinero, "UILunasTienda" + std::to_string(g), centro(40, 0, 56, 56),
                           g == 0 ? 1 : static_cast<int>(g));
        p_->UILunas[g] = &l.gameObject();
    }
    x_->textoLunasTotal = &ui_.etiqueta(dinero, "textoLunasTienda", centro(150, 0, 160, 70), "0", 40);

    auto& nombre = tarjeta(panel, "tarjetaNombre", arriba(320, 660, 560, 70));
    ConstructorUI::vertical(nombre, kColumnaAlto);
    x_->textoNombreItems = &ui_.etiqueta(nombre, "textoNombreItems", ConstructorUI::lleno(), "", 38);

    // The selected item's price: stars and moons of its grade, each on its own card, shown only when
    // it applies.
    auto& precio = ui_.panel(panel, "tarjetaPrecio", arriba(320, 745, 560, 70));
    // Only the container is shifted for a tall window; the two price cards inside it follow.
    ConstructorUI::vertical(precio, kColumnaAlto);
    // The cards are 270 wide and centred at -140 and 140, which leaves 10 units between them. Each
    // is a separate object, so either price can be hidden alone.
    auto& p1 = tarjeta(precio, "precio1", centro(-140, 0, 270, 70));
    p_->precio1 = &p1;
    p_->estrellaPrecio =
        &ui_.imagen(p1, "estrellaPrecio", centro(-80, 0, 50, 50), kEstrella, "estrella").gameObject();
    x_->textoPrecio1 = &ui_.etiqueta(p1, "textoPrecio1", centro(30, 0, 160, 60), "0", 36);
    auto& p2 = tarjeta(precio, "precio2", centro(140, 0, 270, 70));
    p_->precio2 = &p2;
    // Here icon 0 is drawn with grade 0 as it is, unlike in the money card, where it borrows the
    // look of grade 1.
    for (std::size_t g = 0; g < 6; ++g)
        p_->LunasPrecio[g] =
            &ui_.luna(p2, "LunasPrecio" + std::to_string(g), centro(-80, 0, 54, 54), static_cast<int>(g))
                 .gameObject();
    x_->textoPrecio2 = &ui_.etiqueta(p2, "textoPrecio2", centro(30, 0, 160, 60), "0", 36);
}

void Constructor::botonAccion(rt::SceneObject& panel) {
    // One control takes the press and the release; the shown face decides what a press does. With
    // no face (the worn skin) nothing is drawn and a press does nothing.
    auto& boton = panel.addChild("ClicComprar");
    boton.addComponent<rt::RectUI>(arriba(320, 865, 500, 130));
    ConstructorUI::vertical(boton, kColumnaAlto);
    // Invisible, but it is what the pointer hits: the faces do not take it, so press and release
    // both come to this one object even if the face changes in between.
    boton.addComponent<rt::Image>().color = {1, 1, 1, 0};
    auto& eventos = boton.addComponent<rt::PressEvents>();
    // The handlers capture the controller's pointer and not this, because the builder is gone by
    // the time the button can be pressed.
    eventos.onPress.push_back([p = p_] { p->ClicDownComprar(); });
    eventos.onRelease.push_back([p = p_] { p->ClicUpComprar(); });
    p_->botonCompra = &boton;
    // nombre serves twice, as the object's name and as the text argument of rotulo, so renaming a
    // face also changes the text it asks for.
    auto cara = [&](const char* nombre, vec4 color) -> rt::SceneObject& {
        auto& f = ui_.imagen(boton, nombre, ConstructorUI::lleno(), color, "boton");
        f.raycastTarget = false;
        ui_.rotulo(f.gameObject(), "Texto", centro(0, 12, 480, 70), nombre, 44);
        return f.gameObject();
    };
    auto& comprar = cara("botonComprar", {0.55f, 0.85f, 0.45f, 1});
    auto& ayuda = ui_.rotulo(comprar, "ayudaComprar", centro(0, -30, 480, 44), "ayudaComprar", 28);
    // Occupies the same place as the help line, so only one of them should be visible; this one
    // starts hidden.
    auto& falta = ui_.etiqueta(comprar, "faltaComprar", centro(0, -30, 480, 44), "", 28);
    falta.gameObject().setActive(false);
    // It sits on the buy face itself, so it is active only while that face is shown.
    auto& aviso = comprar.addComponent<AvisoCompra>();
    aviso.cara = comprar.getComponent<rt::Image>();
    aviso.ayuda = &ayuda.gameObject();
    aviso.falta = &falta;
    aviso.tiendaItemsSeleccion = t_;
    aviso.controladorUITienda = p_;
    // Both entries must exist as lists of strings; otherwise the json library throws and the build
    // ends here.
    aviso.faltanEstrellas = textos_.at("faltanEstrellas").get<std::vector<std::string>>();
    aviso.faltanLunas = textos_.at("faltanLunas").get<std::vector<std::string>>();
    p_->botonCompraPresionado =
        &ui_.barra(comprar, "botonCompraPresionado", ConstructorUI::en({0.5f, 0}, {0, 16}, {440, 16}),
                   {1.0f, 0.95f, 0.6f, 1});
    // The hold bar starts empty.
    p_->botonCompraPresionado->setFill(0.0f);
    p_->botonComprar = &comprar;
    p_->botonEquipar = &cara("botonEquipar", {0.5f, 0.7f, 1.0f, 1});
    p_->botonQuitar = &cara("botonQuitar", {1.0f, 0.6f, 0.55f, 1});
    // The buy face is left active and the other two are hidden, so the button starts with exactly
    // one face.
    p_->botonEquipar->setActive(false);
    p_->botonQuitar->setActive(false);
}

void Constructor::pestanas(rt::SceneObject& panel) {
    struct Pestana {
        const char* nombre;
        void (ControladorUITienda::*op)();
    } pestanas[] = {
        {"MenuTiendaBotonSeccionSkin", &ControladorUITienda::MenuTiendaBotonSeccionSkin},
        {"MenuTiendaBotonSeccionAcc1", &ControladorUITienda::MenuTiendaBotonSeccionAcc1},
        {"MenuTiendaBotonSeccionAcc2", &ControladorUITienda::MenuTiendaBotonSeccionAcc2},
        {"MenuTiendaBotonSeccionAcc3", &ControladorUITienda::MenuTiendaBotonSeccionAcc3},
        {"MenuTiendaBotonSeccionAlimentos", &ControladorUITienda::MenuTiendaBotonSeccionAlimentos},
    };
    // The strip is added before the tabs and so lies behind them.
    ConstructorUI::vertical(tarjeta(panel, "tiraPestanas", arriba(1135, 195, 1010, 100)), kRejillaAlto);
    // Tabs are 190 wide and set 200 apart, so the five run from x 635 to 1625, within the strip's
    // 630 to 1640.
    float x = 730;
    auto& tabs = panel.addComponent<Pestanas>();
    // In the same order as the table above, since the loop pairs the two by position. A tab added
    // or moved in one list needs the same change in the other.
    rt::SceneObject* secciones[] = {p_->seccionSkins, p_->seccionAcc1, p_->seccionAcc2, p_->seccionAcc3,
                                    p_->seccionAlimentos};
    int i = 0;
    for (const auto& p : pestanas) {
        // Copied out of the table because the click handler outlives this local array.
        auto op = p.op;
        auto& b = ui_.boton(panel, p.nombre, arriba(x, 195, 190, 80), [c = p_, op] { (c->*op)(); });
        // The tabs are children of the panel and not of the strip, so each needs its own
        // tall-window shift.
        ConstructorUI::vertical(b.gameObject(), kRejillaAlto);
        tabs.pares.push_back({&b, secciones[i++]});
        x += 200;
    }
}

// The Image is used without a check, so this relies on ui_.panel making one when it is given a
// colour.
rt::SceneObject& Constructor::tarjeta(rt::SceneObject& padre, const char* nombre, const rt::RectUI& r) {
    auto& o = ui_.panel(padre, nombre, r, kTarjeta);
    o.getComponent<rt::Image>()->sprite = "panel";
    return o;
}

}  // namespace

// The builder is a temporary that ends with this statement. The returned pointers refer to objects
// and components held by the scene, so the caller does not delete them.
InterfazTienda construirInterfazTienda(rt::Scene& escena, ControladorUIMenuPrincipal& menu,
                                       const CatalogoTienda& catalogo, const json& modelos,
                                       const json& textos) {
    return Constructor(escena, menu, catalogo, modelos, textos).construir();
}

}  // namespace zibu
