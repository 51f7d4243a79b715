/*
 * Fills the home scene's minigame panel with a list of buttons, one preview for each minigame, the
 * records and the play button. The widgets are handed by pointer to a ControladorUIJuegos added to
 * the panel, whose lists are indexed by map number. Each list button also carries an
 * InfoZibuJuegos, which reports the choice to that controller. Pictures, colours and event ties
 * come from panel_juegos.json, with defaults here where it has none.
 */
#include "minigames/common/PanelJuegos.hpp"

#include "minigames/common/Contenido.hpp"
#include "minigames/common/ControladorUIJuegos.hpp"
#include "minigames/common/EscenaMinijuego.hpp"
#include "minigames/common/InfoZibuJuegos.hpp"
#include "platform/runtime/Engine.hpp"
#include "shared/ConstructorUI.hpp"
#include "shared/ModeloZibu.hpp"

namespace zibu {

namespace {
using glm::vec2;
using glm::vec4;
using UI = ConstructorUI;

// The caption keys, the lists and the loops below all follow this count. A higher one also needs a
// colour in kPreviews and captions for the new number.
constexpr int kMinijuegos = 4;
constexpr vec4 kMarcador{1.0f, 0.84f, 0.3f, 1.0f};
constexpr vec4 kZibucito{0.56f, 0.82f, 0.99f, 1.0f};
constexpr vec4 kHueco{0.3f, 0.25f, 0.35f, 0.25f};
// A colour of its own for each minigame's preview.
constexpr vec4 kPreviews[kMinijuegos + 1] = {{1, 1, 1, 1},
                                             {0.55f, 0.72f, 1.0f, 1.0f},
                                             {0.36f, 0.3f, 0.6f, 1.0f},
                                             {0.6f, 0.88f, 0.75f, 1.0f},
                                             {1.0f, 0.7f, 0.5f, 1.0f}};
vec4 rgba(const std::string& hex) {
    return materialDe(hex).color;
}
}  // namespace

void construirPanelJuegos(rt::Scene& escena) {
    auto& engine = escena.engine();
    rt::SceneObject* juegos = escena.find("interfazMenuJuegos");
    // The panel belongs to the home scene, so without it there is nothing to build on; the rest of
    // the scene goes on without minigames.
    if (!juegos) {
        engine.log().error(
            "Minigame panel: the home scene has no 'interfazMenuJuegos'; no minigames to choose");
        return;
    }
    std::vector<std::string> claves{"SeleccionEscenaJuego", "etiquetaRecord", "etiquetaZiridezod",
                                    "avisoProximamente"};
    // Keys are made from the number, as in ClicBoton2 and previewJuego2, and must be in the list
    // before the captions are loaded.
    for (int n = 1; n <= kMinijuegos; ++n) {
        claves.push_back("ClicBoton" + std::to_string(n));
        claves.push_back("previewJuego" + std::to_string(n));
    }
    UI ui(escena, textosJuegos(engine, claves));
    const Contenido ajustes = Contenido::cargar(engine, "panel_juegos.json");

    auto& c = juegos->addComponent<ControladorUIJuegos>();
    const vec2 centro{0.5f, 0.5f};

    // The buttons down the left, the marker framing the chosen one behind them.
    // Tall windows: the preview on top, the records under it, the list below, the way in last.
    auto& lista = ui.panel(*juegos, "listaJuegos", UI::en(centro, {-430, -10}, {620, 680}));
    UI::vertical(lista, UI::en(centro, {0, -390}, {620, 680}));
    // Made before the buttons so that it lies behind them. At 600 by 150 against their 540 by 120,
    // it shows as a border of 30 at the sides and 15 above and below.
    auto& marcador =
        ui.imagen(lista, "uiBotonJuegoSeleccion", UI::en(centro, {0, 240}, {600, 150}), kMarcador, "boton");
    marcador.raycastTarget = false;
    c.uiBotonJuegoSeleccion = &marcador.gameObject();
    // One extra slot lets the map number serve as the index; slot 0 stays null.
    c.miniJuegos.assign(kMinijuegos + 1, nullptr);
    c.previewJuegos.assign(kMinijuegos + 1, nullptr);
    for (int n = 1; n <= kMinijuegos; ++n) {
        const std::string nombre = "ClicBoton" + std::to_string(n);
        // No action is given here because InfoZibuJuegos adds its own listener in start. The
        // buttons lie 160 apart, at 240, 80, -80 and -240.
        auto& b =
            ui.boton(lista, nombre,
                     UI::en(centro, {0, 240.0f - 160.0f * static_cast<float>(n - 1)}, {540, 120}), nullptr);
        auto& info = b.gameObject().addComponent<InfoZibuJuegos>();
        info.numMapaJuego = n;
        // The event names are set right after the component is added, as its start passes them to
        // the event check.
        info.evento = ajustes.parte("juego" + std::to_string(n)).textos("evento");
        c.miniJuegos[static_cast<std::size_t>(n)] = &b.gameObject();
    }

    // The previews on the right; until the first choice the scene shows the first one.
    auto& vista = ui.panel(*juegos, "previews", UI::en(centro, {350, 60}, {760, 520}));
    UI::vertical(vista, UI::en(centro, {0, 450}, {900, 560}));
    for (int n = 1; n <= kMinijuegos; ++n) {
        const Contenido preview = ajustes.parte("juego" + std::to_string(n)).parte("preview");
        auto& p = ui.panel(vista, "previewJuegos" + std::to_string(n), UI::lleno(),
                           preview.tiene("fondo") ? rgba(preview.color("fondo", "#ffffff")) : kPreviews[n]);
        // The minigame's own picture from its content, else one plain sign.
        const auto dibujos = preview.lista("dibujos");
        for (std::size_t i = 0; i < dibujos.size(); ++i) {
            const Contenido& d = dibujos[i];
            ui.imagen(p, "dibujo" + std::to_string(i + 1),
                      UI::en({0.5f, 1.0f}, d.vector2("posicion", {0, -150}), d.vector2("tamano", {100, 100})),
                      rgba(d.color("color", "#ffffff")), d.texto("dibujo", "circulo"))
                .raycastTarget = false;
        }
        // Only an empty list brings in the plain sign: a star for the first minigame, a circle for
        // the others.
        if (dibujos.empty())
            ui.imagen(p, "dibujo", UI::en({0.5f, 1.0f}, {-180, -150}, {220, 220}),
                      vec4{1.0f, 0.95f, 0.6f, 1.0f}, n == 1 ? "estrella" : "circulo")
                .raycastTarget = false;
        // The caption on its own card, readable on any preview's colours.
        auto& tarjeta = ui.panel(p, "tarjetaTexto", UI::en({0.5f, 0.0f}, {0, 80}, {-40, 130}), UI::kPanel);
        auto* rr = tarjeta.getComponent<rt::RectUI>();
        // The anchors are spread over the preview's whole width, so the width of -40 given above
        // acts as a margin: the card is 40 narrower than its parent. The caption inside is treated
        // the same way below.
        rr->anchorMin = {0.0f, 0.0f};
        rr->anchorMax = {1.0f, 0.0f};
        tarjeta.getComponent<rt::Image>()->sprite = "panel";
        tarjeta.getComponent<rt::Image>()->raycastTarget = false;
        ui.rotulo(tarjeta, "texto", UI::en({0.5f, 0.5f}, {0, 0}, {-40, 120}),
                  "previewJuego" + std::to_string(n), 36);
        tarjeta.child("texto")->getComponent<rt::RectUI>()->anchorMin = {0.0f, 0.5f};
        tarjeta.child("texto")->getComponent<rt::RectUI>()->anchorMax = {1.0f, 0.5f};
        c.previewJuegos[static_cast<std::size_t>(n)] = &p;
        // The previews fill the same area, so only the first is left showing.
        if (n > 1) p.setActive(false);
    }
    // A badge over the preview while the chosen minigame is still to come.
    auto& aviso = ui.imagen(*juegos, "avisoProximamente", UI::en(centro, {530, 250}, {360, 90}),
                            vec4{1.0f, 0.55f, 0.7f, 1.0f}, "boton");
    UI::vertical(aviso.gameObject(), UI::en(centro, {250, 660}, {360, 90}));
    // The badge lies over the preview, and must not take touches.
    aviso.raycastTarget = false;
    ui.rotulo(aviso.gameObject(), "textoProximamente", UI::lleno(), "avisoProximamente", 44);
    c.avisoProximamente = &aviso.gameObject();
    aviso.gameObject().setActive(false);

    // The chosen minigame's records and the way in.
    UI::vertical(
        ui.rotulo(*juegos, "etiquetaRecord", UI::en(centro, {130, -260}, {260, 80}), "etiquetaRecord", 44)
            .gameObject(),
        UI::en(centro, {-280, 80}, {260, 80}));
    c.highscoreMapaJuego =
        &ui.etiqueta(*juegos, "highscoreMapaJuego", UI::en(centro, {330, -260}, {220, 90}), "0000", 60);
    UI::vertical(c.highscoreMapaJuego->gameObject(), UI::en(centro, {-40, 80}, {220, 90}));
    auto& marcas = ui.panel(*juegos, "ziridezodObjetos0", UI::en(centro, {600, -260}, {300, 90}));
    UI::vertical(marcas, UI::en(centro, {270, 80}, {300, 90}));
    // The group takes slot 0, so the mark for collectible i is at index i.
    c.ziridezodObjetos = {&marcas};
    for (int i = 1; i <= 3; ++i) {
        // Gives -95, 0 and 95 for the three marks.
        const float x = -95.0f + static_cast<float>(i - 1) * 95.0f;
        ui.imagen(marcas, "hueco" + std::to_string(i), UI::en(centro, {x, 0}, {75, 75}), kHueco, "circulo");
        auto& m = ui.imagen(marcas, "ziridezodObjetos" + std::to_string(i), UI::en(centro, {x, 0}, {75, 75}),
                            kZibucito, "circulo");
        // Unlike the game-over marks, these are left showing here, each over its hollow.
        c.ziridezodObjetos.push_back(&m.gameObject());
    }
    // The action holds the controller by reference; both belong to the panel's object, the button
    // as its child.
    c.botonJugar = &ui.boton(
        *juegos, "SeleccionEscenaJuego", UI::en(centro, {350, -370}, {480, 120}),
        [&c] { c.SeleccionEscenaJuego(); }, "", vec4{0.49f, 0.85f, 0.47f, 1.0f});
    UI::vertical(c.botonJugar->gameObject(), UI::en(centro, {0, -800}, {480, 120}));
}

}  // namespace zibu
