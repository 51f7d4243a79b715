/*
 * Builds the home scene's sound board and its complete menu interface in code.
 * construirSonidoPrincipal creates the audio channels and loads the clips;
 * construirInterfazPrincipal creates the controllers first, then the widgets, storing pointers to
 * the widgets in the controllers and binding buttons to controller methods. Most widgets get a
 * second placement for tall windows. The panels other than the main menu end up inactive, and
 * ControladorUIMenuPrincipal shows them later. The sound board has to exist before the controllers
 * look it up in start().
 */
#include "home/InterfazPrincipal.hpp"

#include <nlohmann/json.hpp>
#include <optional>
#include <type_traits>

#include "core/ControladorResetearAjustes.hpp"
#include "home/ControladorModoFoto.hpp"
#include "home/ControladorUIInfo.hpp"
#include "home/ControladorUIMenuPrincipal.hpp"
#include "home/ControladorUIResureccion.hpp"
#include "home/EstadoPrincipal.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/services/Content.hpp"
#include "shared/ConstructorUI.hpp"
#include "shared/ControladorSonidoMaster.hpp"
#include "shared/ControladorSonidoPrincipal.hpp"
#include "shared/Pestanas.hpp"

namespace zibu {

namespace {

using glm::vec2;
using glm::vec4;
using nlohmann::json;

// Turns one entry of the sound list into a clip, or throws a ContentError that names it. The tests
// run from left to right and each protects the next: the length is read only once the entry is
// known to be an object with a numeric "seconds". Zero and negative lengths are refused, while a
// missing recipe becomes an empty string.
rt::ClipRef clip(const json& sonidos, const char* nombre) {
    auto it = sonidos.find(nombre);
    if (it == sonidos.end() || !it->is_object() || !it->contains("seconds") ||
        !(*it)["seconds"].is_number() || (*it)["seconds"].get<double>() <= 0.0)
        throw rt::ContentError(std::string("sonidos_principal.json: clip '") + nombre +
                               "' needs a length in seconds");
    auto c = std::make_shared<rt::AudioClip>();
    c->name = nombre;
    c->seconds = (*it)["seconds"].get<double>();
    c->recipe = it->value("recipe", "");
    return c;
}

constexpr vec4 kEstrella{1.0f, 0.84f, 0.25f, 1.0f};

}  // namespace

void construirSonidoPrincipal(rt::Scene& escena, const json& sonidos) {
    auto& audio = escena.engine().subsystem<rt::AudioSystem>();
    // One mixer parameter for each group that the channels below use; the names must match.
    for (const char* p : {"musica", "sfx", "ui", "voces"}) audio.mixer().addParameter(p);

    auto& raiz = escena.createObject("ControladorSonidoPrincipal");
    auto& s = raiz.addComponent<ControladorSonidoPrincipal>();
    // Each channel is a child object with its own source, so music, effects, interface and voices
    // can play and stop independently. That is what lets the resurrection panel stop only the
    // interface sound.
    auto canal = [&](const char* nombre, const char* grupo) {
        auto& src = raiz.addChild(nombre).addComponent<rt::AudioSource>();
        src.group = grupo;
        return &src;
    };
    s.audioMusica = canal("audioMusica", "musica");
    s.audioSFX = canal("audioSFX", "sfx");
    s.audioInterfaz = canal("audioInterfaz", "ui");
    s.audioVoces = canal("audioVoces", "voces");

// The field name doubles as the key in sonidos_principal.json, so renaming a field also renames
// the entry it needs. A missing entry throws and ends the construction of the scene.
#define ZIBU_CLIP(campo) s.campo = clip(sonidos, #campo)
    ZIBU_CLIP(clipMusica1);
    ZIBU_CLIP(clipSfxGolpeSuave);
    ZIBU_CLIP(clipSfxGolpeFuerte);
    ZIBU_CLIP(clipUiStart);
    ZIBU_CLIP(clipUiMenus);
    ZIBU_CLIP(clipUiCerrar);
    ZIBU_CLIP(clipUiSubMenu);
    ZIBU_CLIP(clipUiItems);
    ZIBU_CLIP(clipUiComprando);
    ZIBU_CLIP(clipUiCompraConfirmada);
    ZIBU_CLIP(clipUiCompraFallida);
    ZIBU_CLIP(clipUiEquiparItem);
    ZIBU_CLIP(clipUiQuitarItem);
    ZIBU_CLIP(clipUiSoltarComida);
    ZIBU_CLIP(clipVocesAcariciando_1);
    ZIBU_CLIP(clipVocesComer1);
    ZIBU_CLIP(clipVocesComer2);
    ZIBU_CLIP(clipVocesRechazarComida1);
    ZIBU_CLIP(clipVocesRechazarComida2);
    ZIBU_CLIP(clipVocesRechazarComida3);
    ZIBU_CLIP(clipVocesEstado_1);
    ZIBU_CLIP(clipVocesEstado_2);
    ZIBU_CLIP(clipVocesEstado_3);
    ZIBU_CLIP(clipVocesEstado_4);
#undef ZIBU_CLIP
}

void construirInterfazPrincipal(rt::Scene& escena, const json& textos) {
    // Local to this function, so the callbacks below capture the controllers and not this builder.
    // Those references stay bound to the components themselves, which must therefore live as long
    // as the buttons do.
    ConstructorUI ui(escena, textos);
    using UI = ConstructorUI;
    // The controllers hang from their own root and not from the panels they serve, so hiding a
    // panel does not deactivate its controller.
    auto& controladores = escena.createObject("Controladores");
    auto& menu =
        controladores.addChild("ControladorUIMenuPrincipal").addComponent<ControladorUIMenuPrincipal>();
    auto& info = controladores.addChild("ControladorUIInfo").addComponent<ControladorUIInfo>();
    auto& resu = controladores.addChild("ControladorUIResureccion").addComponent<ControladorUIResureccion>();
    auto& foto = controladores.addChild("ControladorModoFoto").addComponent<ControladorModoFoto>();
    auto& master = controladores.addChild("ControladorSonidoMaster").addComponent<ControladorSonidoMaster>();
    auto& reset =
        controladores.addChild("ControladorResetearAjustes").addComponent<ControladorResetearAjustes>();
    master.audioMaster = &escena.engine().subsystem<rt::AudioSystem>();

    auto& canvas = ui.canvas("Canvas");
    const vec2 abajo{0.5f, 0.0f}, centro{0.5f, 0.5f};
    // In a tall window: moved by `delta` (canvas units), optionally resized.
    auto alto = [](auto& algo, vec2 delta, std::optional<vec2> tamano = {}) -> rt::SceneObject& {
        // Accepts either a scene object or a component on one. The branch is chosen at compile
        // time, because a scene object is passed on directly while a component is reached through
        // gameObject().
        if constexpr (std::is_same_v<std::decay_t<decltype(algo)>, rt::SceneObject>)
            return UI::vertical(algo, delta, tamano);
        else
            return UI::vertical(algo.gameObject(), delta, tamano);
    };
    auto cerrar = [&](rt::SceneObject& padre, vec2 pos) {
        // Shared by the shop, minigame and resurrection panels. The info panel and photo mode
        // build their own close buttons, because closing them also has to reset something else.
        ui.boton(padre, "BotonCerrarGeneral", UI::en({1, 1}, pos, {220, 100}),
                 [&menu] { menu.BotonCerrarGeneral(); });
    };

    // Main menu: the four panel buttons along the bottom (two rows of two in a tall window), the
    // sleep / revive strip at the right, clear of the pet's feet.
    auto& principal = ui.panel(canvas, "interfazMenuPrincipal", UI::lleno());
    menu.interfazMenuPrincipal = &principal;
    struct BotonMenu {
        const char* nombre;
        void (ControladorUIMenuPrincipal::*op)();
        vec2 alto;
    } botones[] = {
        {"BotonInfo", &ControladorUIMenuPrincipal::BotonInfo, {-260, 250}},
        {"BotonTienda", &ControladorUIMenuPrincipal::BotonTienda, {260, 250}},
        {"BotonSubMenuAlimentos", &ControladorUIMenuPrincipal::BotonSubMenuAlimentos, {-260, 100}},
        {"BotonMenuJuegos", &ControladorUIMenuPrincipal::BotonMenuJuegos, {260, 100}},
    };
    // In a wide window the centres are at -630, -210, 210 and 630; with a width of 360 that leaves
    // gaps of 60. Tall windows use the table's own positions instead.
    float xBoton = -630;
    for (const auto& b : botones) {
        // Copied out of the table so that the callback holds the method pointer by value; the
        // table itself is gone when the button is pressed.
        auto op = b.op;
        auto& boton = ui.boton(principal, b.nombre, UI::en(abajo, {xBoton, 100}, {360, 140}),
                               [&menu, op] { (menu.*op)(); });
        UI::vertical(boton.gameObject(), UI::en(abajo, b.alto, {480, 130}));
        xBoton += 420;
    }
    auto& abajoTira = ui.panel(principal, "menuPrincipalAbajo", UI::en({1, 0}, {-270, 300}, {440, 150}));
    UI::vertical(abajoTira, UI::en({1, 0}, {-270, 420}, {440, 150}));
    menu.menuPrincipalAbajo = &abajoTira;
    // Sleep and resurrection share the same spot in the strip. They do not overlap, because the
    // menu's update() shows at most one of them.
    menu.dormir = &ui.boton(abajoTira, "BotonDormir", UI::en(centro, {0, 0}, {400, 130}),
                            [&menu] { menu.BotonDormir(); }, "BotonDormir", {0.55f, 0.65f, 1.0f, 1.0f})
                       .gameObject();
    menu.resurreccion =
        &ui.boton(abajoTira, "BotonResurreccion", UI::en(centro, {0, 0}, {400, 130}),
                  [&menu] { menu.BotonResurreccion(); }, "BotonResurreccion", {1.0f, 0.55f, 0.55f, 1.0f})
             .gameObject();

    // Status corner: the needs and the money, always in sight, away from the pet.
    auto& estado = ui.ventana(principal, "estadoPrincipal", UI::en({0, 1}, {300, -170}, {560, 300}));
    UI::vertical(estado, UI::en({0.5f, 1}, {0, -130}, {1040, 220}));
    auto& hud = estado.addComponent<EstadoPrincipal>();
    struct Medidor {
        const char* nombre;
        vec4 color;
        rt::Image** barra;
        vec2 ancho, alto;  // the row's centre in each shape
    } medidores[] = {
        {"estadoEnergia", {0.45f, 0.75f, 1.0f, 1}, &hud.energia, {0, 95}, {-330, 45}},
        {"estadoSalud", {1.0f, 0.45f, 0.5f, 1}, &hud.salud, {0, 25}, {0, 45}},
        {"estadoHambre", {0.55f, 0.85f, 0.4f, 1}, &hud.hambre, {0, -45}, {330, 45}},
    };
    for (const auto& m : medidores) {
        // The row is what moves between the two window shapes: stacked vertically when wide, side
        // by side when tall. Icon and bar are placed relative to it and follow along.
        auto& fila = ui.panel(estado, m.nombre, UI::en(centro, m.ancho, {500, 60}));
        UI::vertical(fila, UI::en(centro, m.alto, {320, 60}));
        auto& icono = ui.imagen(fila, "Icono", UI::en({0, 0.5f}, {30, 0}, {56, 56}), m.color, "circulo");
        icono.raycastTarget = false;
        // The address of the target pointer tells the rows apart: energy gets a lightning sign on
        // its disc, health swaps the disc for a heart, and hunger gets a small leaf on top.
        if (m.barra == &hud.energia) {
            ui.etiqueta(icono.gameObject(), "Rayo", UI::lleno(), "\u26A1", 36, UI::kTexto);
        } else if (m.barra == &hud.salud) {
            icono.sprite = "corazon";
        } else {
            ui.imagen(icono.gameObject(), "Hoja", UI::en({0.5f, 1}, {8, -4}, {22, 14}),
                      {0.3f, 0.6f, 0.25f, 1}, "circulo")
                .raycastTarget = false;
        }
        auto& b = ui.barra(fila, "Barra", rt::RectUI{}, m.color);
        // ui.barra returns the fill image, so the frame to be placed is its parent. Anchoring the
        // frame to both ends of the row makes its width follow the row: 500 - 92 = 408 when wide
        // and 320 - 92 = 228 when tall. The empty rectangle passed above is replaced here.
        auto* r = b.gameObject().parent()->getComponent<rt::RectUI>();
        r->anchorMin = {0, 0.5f};
        r->anchorMax = {1, 0.5f};
        r->anchoredPosition = {36, 0};
        r->sizeDelta = {-92, 28};
        *m.barra = &b;
    }
    ui.imagen(estado, "estadoEstrella", UI::en({0, 0}, {45, 52}, {52, 52}), kEstrella, "estrella")
        .raycastTarget = false;
    hud.estrellas =
        &ui.etiqueta(estado, "estadoTextoEstrellas", UI::en({0, 0}, {120, 52}, {90, 56}), "0", 32);
    alto(*estado.child("estadoEstrella"), {100, 0});
    alto(*hud.estrellas, {100, 0});
    // Centres run from 185 to 489 in steps of 76. In a tall window the shift grows by 60 per
    // grade, which widens the step to 136: grade 1 moves to 385 and grade 5 to 929, still inside
    // the 1040-wide corner.
    for (int g = 1; g <= 5; ++g) {
        const float x = 185.0f + static_cast<float>(g - 1) * 76.0f;
        ui.luna(estado, "estadoLuna" + std::to_string(g), UI::en({0, 0}, {x, 70}, {50, 50}), g);
        hud.lunas[static_cast<std::size_t>(g - 1)] = &ui.etiqueta(
            estado, "estadoTextoLuna" + std::to_string(g), UI::en({0, 0}, {x, 30}, {72, 36}), "0", 28);
        alto(*estado.child("estadoLuna" + std::to_string(g)), {200 + 60.0f * static_cast<float>(g - 1), 0});
        alto(*hud.lunas[static_cast<std::size_t>(g - 1)], {200 + 60.0f * static_cast<float>(g - 1), 0});
    }

    // Info panel: status and options sections.
    auto& panelInfo = ui.ventana(canvas, "interfazMenuInfo", UI::en(centro, {0, 0}, {1500, 900}));
    alto(panelInfo, {0, 0}, vec2{1000, 1500});
    menu.interfazMenuInfo = &panelInfo;
    alto(ui.rotulo(panelInfo, "tituloInfo", UI::en({0.5f, 1}, {0, -70}, {900, 100}), "tituloInfo", 64),
         {0, 0}, vec2{560, 100});
    auto& tabInfo =
        ui.boton(panelInfo, "MenuInfoBotonSeccionInfo", UI::en({0.5f, 1}, {-230, -190}, {400, 100}),
                 [&info] { info.MenuInfoBotonSeccionInfo(); });
    auto& tabOpciones =
        ui.boton(panelInfo, "MenuInfoBotonSeccionOpciones", UI::en({0.5f, 1}, {230, -190}, {400, 100}),
                 [&info] { info.MenuInfoBotonSeccionOpciones(); });
    auto& cerrarInfo = ui.boton(panelInfo, "MenuInfoBotonCerrar", UI::en({1, 1}, {-130, -70}, {220, 100}),
                                [&info] { info.MenuInfoBotonCerrar(); });
    // Closing takes both controllers: info returns to its first section, and the menu plays the
    // closing sound and shows the main panel.
    cerrarInfo.addListener([&menu] { menu.BotonCerrarGeneral(); });

    auto& seccionInfo = ui.panel(panelInfo, "seccionInfo", UI::lleno());
    info.seccionInfo = &seccionInfo;
    // One row per need. The last two members point at fields of the info controller, so the loop
    // below can create the widgets and store them where update() writes.
    struct Necesidad {
        const char* etiqueta;
        const char* barra;
        const char* texto;
        vec4 color;
        rt::Image** imagen;
        rt::Text** label;
    } necesidades[] = {
        {"etiquetaEnergia",
         "energiaInfo",
         "energiaTexto",
         {0.45f, 0.75f, 1.0f, 1},
         &info.energiaInfo,
         &info.energiaTexto},
        {"etiquetaSalud",
         "saludInfo",
         "saludTexto",
         {1.0f, 0.45f, 0.5f, 1},
         &info.saludInfo,
         &info.saludTexto},
        {"etiquetaHambre",
         "hambreInfo",
         "hambreTexto",
         {0.55f, 0.85f, 0.4f, 1},
         &info.hambreInfo,
         &info.hambreTexto},
    };
    // Each shape has its own running height. Wide rows fall at 150, 30 and -90 with name, bar and
    // number on one line; tall rows fall at 420, 250 and 80, with name and number 45 above that
    // height and the bar 25 below it.
    float y = 150, yAlto = 420;
    for (auto& n : necesidades) {
        auto& et = ui.rotulo(seccionInfo, n.etiqueta, UI::en(centro, {-520, y}, {320, 80}), n.etiqueta, 40);
        UI::vertical(et.gameObject(), UI::en(centro, {-200, yAlto + 45}, {400, 70}));
        *n.imagen = &ui.barra(seccionInfo, n.barra, UI::en(centro, {60, y}, {700, 60}), n.color);
        // Moves the frame around the fill, which is the parent of the returned image; moving the
        // fill alone would pull it out of its frame.
        UI::vertical(*(*n.imagen)->gameObject().parent(), UI::en(centro, {0, yAlto - 25}, {820, 50}));
        *n.label = &ui.etiqueta(seccionInfo, n.texto, UI::en(centro, {560, y}, {260, 80}), "", 40);
        UI::vertical((*n.label)->gameObject(), UI::en(centro, {270, yAlto + 45}, {280, 70}));
        y -= 120;
        yAlto -= 170;
    }
    auto& estrella = ui.imagen(seccionInfo, "iconoEstrella", UI::en(centro, {-560, -250}, {80, 80}),
                               kEstrella, "estrella");
    UI::vertical(estrella.gameObject(), UI::en(centro, {-380, -100}, {80, 80}));
    info.textDinero = &ui.etiqueta(seccionInfo, "textDinero", UI::en(centro, {-430, -250}, {160, 80}), "0");
    UI::vertical(info.textDinero->gameObject(), UI::en(centro, {-250, -100}, {180, 80}));
    // Each moon is followed by its count, 90 to the right when wide and 85 when tall. The tall row
    // ends with a label centred at 445 and 100 wide, so its edge at 495 just fits the 1000-wide
    // panel.
    for (int g = 1; g <= 5; ++g) {
        const float x = -260.0f + static_cast<float>(g - 1) * 190.0f;
        const float xAlto = -400.0f + static_cast<float>(g - 1) * 190.0f;
        auto& l =
            ui.luna(seccionInfo, "iconoLuna" + std::to_string(g), UI::en(centro, {x, -250}, {70, 70}), g);
        UI::vertical(l.gameObject(), UI::en(centro, {xAlto, -250}, {70, 70}));
        info.textLuna[static_cast<std::size_t>(g - 1)] = &ui.etiqueta(
            seccionInfo, "textLuna" + std::to_string(g), UI::en(centro, {x + 90, -250}, {110, 80}), "0");
        UI::vertical(info.textLuna[static_cast<std::size_t>(g - 1)]->gameObject(),
                     UI::en(centro, {xAlto + 85, -250}, {100, 80}));
    }
    auto& botonFoto = ui.boton(seccionInfo, "BotonModoFoto", UI::en({0.5f, 0}, {0, 90}, {360, 110}),
                               [&info] { info.ModoFoto(); });
    // The two calls do different halves: info puts the pet's turning component into photo mode,
    // and the menu switches to the photo panel.
    botonFoto.addListener([&menu] { menu.BotonModoFoto(); });

    auto& opciones = ui.panel(panelInfo, "seccionOpciones", UI::lleno());
    info.seccionOpciones = &opciones;
    // The shown section's tab is lit, the other plain.
    panelInfo.addComponent<Pestanas>().pares = {{&tabInfo, &seccionInfo}, {&tabOpciones, &opciones}};
    alto(ui.rotulo(opciones, "etiquetaIdioma", UI::en(centro, {-450, 140}, {340, 80}), "etiquetaIdioma"),
         {450, 380});
    alto(ui.boton(opciones, "IdiomaAnterior", UI::en(centro, {-120, 140}, {110, 100}),
                  [&info] { info.IdiomaAnterior(); }),
         {-210, 280});
    info.textoIdiomas = &ui.etiqueta(opciones, "textoIdiomas", UI::en(centro, {110, 140}, {320, 80}), "");
    alto(*info.textoIdiomas, {-110, 280});
    alto(ui.boton(opciones, "IdiomaSiguiente", UI::en(centro, {340, 140}, {110, 100}),
                  [&info] { info.IdiomaSiguiente(); }),
         {-10, 280});
    construirVolumenes(ui, opciones, master, 25, 95, -450, 150, 700);
    // Tall: each volume's name above its slider.
    float yVolumen = 260;
    // The sliders were built by construirVolumenes and are found again by name, as "etiqueta" or
    // "slider" plus the suffix. A name that does not match is skipped and keeps its wide
    // placement. Heights step down by 170: 260, 90, -80 and -250.
    for (const char* par : {"Musica", "SFX", "UI", "Voces"}) {
        if (auto* e = opciones.child(std::string("etiqueta") + par))
            UI::vertical(*e, UI::en(centro, {0, yVolumen + 45}, {700, 70}));
        if (auto* d = opciones.child(std::string("slider") + par))
            UI::vertical(*d, UI::en(centro, {0, yVolumen - 25}, {800, 50}));
        yVolumen -= 170;
    }
    ui.boton(opciones, "resetear", UI::en({0.5f, 0}, {0, 90}, {420, 110}), [&reset] { reset.resetear(); },
             "resetear", {0.9f, 0.6f, 0.6f, 1});
    // Leaves the info section as the one shown when the panel first opens.
    opciones.setActive(false);
    panelInfo.setActive(false);

    // Shop: its sections and previews are filled by the shop.
    auto& tienda = ui.panel(canvas, "interfazMenuTienda", UI::en(centro, {0, 0}, {1700, 960}), UI::kPanel);
    alto(tienda, {0, 0}, vec2{1040, 1840});
    menu.interfazMenuTienda = &tienda;
    ui.rotulo(tienda, "tituloTienda", UI::en({0.5f, 1}, {0, -70}, {900, 100}), "tituloTienda", 64);
    alto(*tienda.child("tituloTienda"), {0, 0}, vec2{560, 100});
    cerrar(tienda, {-130, -70});
    // Same order as the names below, because the loop pairs them by index and writes each new
    // panel into the menu's pointer.
    rt::SceneObject** secciones[] = {&menu.seccionSkins, &menu.seccionAcc1, &menu.seccionAcc2,
                                     &menu.seccionAcc3, &menu.seccionAlimentos};
    const char* nombresSeccion[] = {"seccionSkins", "seccionAcc1", "seccionAcc2", "seccionAcc3",
                                    "seccionAlimentos"};
    for (int i = 0; i < 5; ++i) {
        *secciones[i] = &ui.panel(tienda, nombresSeccion[i], UI::lleno());
        // Only the first section, the skins, starts visible, matching the one preview that is left
        // active below.
        if (i > 0) (*secciones[i])->setActive(false);
    }
    // The previews hang from their own scene object and not from the canvas, so hiding the shop
    // panel does not hide them. The three accessory groups sit under previewAccesorios and are
    // hidden along with it.
    auto& previews = escena.createObject("PreviewTienda");
    menu.previewSkins = &previews.addChild("previewSkins");
    menu.previewAccesorios = &previews.addChild("previewAccesorios");
    menu.accesorios1 = &menu.previewAccesorios->addChild("accesorios1");
    menu.accesorios2 = &menu.previewAccesorios->addChild("accesorios2");
    menu.accesorios3 = &menu.previewAccesorios->addChild("accesorios3");
    menu.previewAlimentos = &previews.addChild("previewAlimentos");
    menu.previewAccesorios->setActive(false);
    menu.previewAlimentos->setActive(false);
    tienda.setActive(false);

    // Food menu: filled by the food menu; its close button is one of the switched panels.
    // Wide windows: at the right of the pet, where there is room; tall ones: above its head (lower,
    // the food, which stands in front of the pet, would sink into the lawn).
    auto& alimentos = ui.panel(canvas, "interfazSubMenuAlimentos", UI::en({1, 0}, {-370, 300}, {700, 460}));
    UI::vertical(alimentos, UI::en({0.5f, 1}, {0, -520}, {700, 460}));
    menu.interfazSubMenuAlimentos = &alimentos;
    alimentos.setActive(false);
    // A child of the canvas and not of the food menu, so it keeps its place in the window's
    // corner. The menu therefore has to switch it as a panel of its own.
    menu.botonCerrarAlimentos =
        &ui.boton(canvas, "botonCerrarAlimentos", UI::en({1, 1}, {-150, -90}, {240, 110}), [&menu] {
               menu.BotonCerrarGeneral();
           }).gameObject();
    menu.botonCerrarAlimentos->setActive(false);

    // Minigame panel: filled by the minigame selection.
    auto& juegos = ui.ventana(canvas, "interfazMenuJuegos", UI::en(centro, {0, 0}, {1600, 900}));
    alto(juegos, {0, 0}, vec2{1000, 1780});
    menu.interfazMenuJuegos = &juegos;
    alto(ui.rotulo(juegos, "tituloJuegos", UI::en({0.5f, 1}, {0, -70}, {900, 100}), "tituloJuegos", 64),
         {0, 0}, vec2{560, 100});
    cerrar(juegos, {-130, -70});
    juegos.setActive(false);

    // Photo mode: only a way out over the pet.
    auto& modoFoto = ui.panel(canvas, "interfazModoFoto", UI::lleno());
    menu.interfazModoFoto = &modoFoto;
    auto& salirFoto = ui.boton(modoFoto, "ModoFotoBotonCerrar", UI::en({1, 1}, {-150, -90}, {240, 110}),
                               [&foto] { foto.ModoFotoBotonCerrar(); });
    // Here too one controller ends photo mode on its side, while the menu brings back the main
    // panel.
    salirFoto.addListener([&menu] { menu.BotonCerrarGeneral(); });
    ui.boton(modoFoto, "GuardarFoto", UI::en({0.5f, 0}, {0, 110}, {420, 130}),
             [&foto] { foto.GuardarFoto(); }, "GuardarFoto", {0.55f, 0.85f, 0.75f, 1});
    foto.mensajeFoto = &ui.etiqueta(modoFoto, "mensajeFoto", UI::en({0.5f, 0}, {0, 240}, {1700, 80}), "", 34);
    alto(*foto.mensajeFoto, {0, 0}, vec2{1000, 120});
    // Both messages are lists of strings. at() throws when the key is absent, so a gap in the
    // texts shows up while the scene is built and not when a photo is taken.
    foto.textoGuardada = textos.at("fotoGuardada").get<std::vector<std::string>>();
    foto.textoFallida = textos.at("fotoFallida").get<std::vector<std::string>>();
    modoFoto.setActive(false);

    // Resurrection: what the player has on one row, the price on the next; tall, the moons get a row.
    auto& panelResu = ui.ventana(canvas, "interfazResurrecion", UI::en(centro, {0, 0}, {1300, 860}));
    alto(panelResu, {0, 0}, vec2{1000, 1100});
    menu.interfazResurrecion = &panelResu;
    alto(ui.rotulo(panelResu, "tituloResurreccion", UI::en({0.5f, 1}, {-60, -80}, {900, 100}),
                   "tituloResurreccion", 64),
         {-60, 0}, vec2{640, 100});
    alto(ui.rotulo(panelResu, "textoResurreccion", UI::en({0.5f, 1}, {0, -190}, {1100, 90}),
                   "textoResurreccion", 36),
         {0, -20}, vec2{900, 120});
    cerrar(panelResu, {-130, -70});
    alto(ui.rotulo(panelResu, "etiquetaTienes", UI::en(centro, {-470, 90}, {260, 80}), "etiquetaTienes"),
         {170, 110});
    alto(ui.imagen(panelResu, "iconoEstrellaTotal", UI::en(centro, {-290, 90}, {70, 70}), kEstrella,
                   "estrella"),
         {190, 110});
    resu.textoDineroTotal =
        &ui.etiqueta(panelResu, "textoDineroTotal", UI::en(centro, {-180, 90}, {140, 80}), "0");
    alto(*resu.textoDineroTotal, {190, 110});
    // Starts at 1, so entry 0 of textoLunasTotal stays null and precios() does not write it. In a
    // tall window the moons drop to height 70, below the stars at 200 and above the price at -100.
    for (int g = 1; g <= 5; ++g) {
        const float x = -60.0f + static_cast<float>(g - 1) * 130.0f;
        const float xAlto = -400.0f + static_cast<float>(g - 1) * 190.0f;
        auto& l =
            ui.luna(panelResu, "iconoLunaTotal" + std::to_string(g), UI::en(centro, {x, 90}, {55, 55}), g);
        UI::vertical(l.gameObject(), UI::en(centro, {xAlto, 70}, {60, 60}));
        resu.textoLunasTotal[static_cast<std::size_t>(g)] =
            &ui.etiqueta(panelResu, "textoLunasTotal" + std::to_string(g),
                         UI::en(centro, {x + 60, 90}, {70, 80}), "0", 34);
        UI::vertical(resu.textoLunasTotal[static_cast<std::size_t>(g)]->gameObject(),
                     UI::en(centro, {xAlto + 75, 70}, {90, 80}));
    }
    alto(ui.rotulo(panelResu, "etiquetaPrecio", UI::en(centro, {-470, -30}, {260, 80}), "etiquetaPrecio"),
         {170, -70});
    alto(ui.imagen(panelResu, "iconoEstrellaPrecio", UI::en(centro, {-290, -30}, {70, 70}), kEstrella,
                   "estrella"),
         {190, -70});
    resu.precio1Estrellas =
        &ui.etiqueta(panelResu, "precio1Estrellas", UI::en(centro, {-180, -30}, {140, 80}), "0");
    alto(*resu.precio1Estrellas, {190, -70});
    // Six pictures, grade 0 included, lie on the same spot. precios() activates the one whose
    // grade is being charged and hides the other five.
    for (int g = 0; g <= 5; ++g) {
        auto& l = ui.luna(panelResu, "UILunas" + std::to_string(g), UI::en(centro, {0, -30}, {70, 70}), g);
        alto(l, {190, -70});
        resu.UILunas[static_cast<std::size_t>(g)] = &l.gameObject();
    }
    resu.precio1Lunas = &ui.etiqueta(panelResu, "precio1Lunas", UI::en(centro, {110, -30}, {140, 80}), "0");
    alto(*resu.precio1Lunas, {190, -70});
    // The click handler is null because a click must not buy anything. Press and release go to the
    // controller separately, which fills the bar for as long as the button is held.
    auto& comprar = ui.boton(panelResu, "ClicComprar1", UI::en({0.5f, 0}, {0, 150}, {640, 150}), nullptr,
                             "ClicComprar1", {1.0f, 0.55f, 0.55f, 1});
    auto& eventos = comprar.gameObject().addComponent<rt::PressEvents>();
    eventos.onPress.push_back([&resu] { resu.ClicDownComprar1(); });
    eventos.onRelease.push_back([&resu] { resu.ClicUpComprar1(); });
    resu.botonCompraPresionado1 = &ui.barra(comprar.gameObject(), "botonCompraPresionado1",
                                            UI::en({0.5f, 0}, {0, 18}, {600, 20}), {1.0f, 0.95f, 0.6f, 1});
    // Shows the bar empty until the controller's first update sets it.
    resu.botonCompraPresionado1->setFill(0.0f);
    panelResu.setActive(false);
}

}  // namespace zibu
