/*
 * Builds a minigame scene in code: objects, components and widgets are made here and wired
 * together by pointer. construirMinijuego sets the order: general controller and pet, captions,
 * menu controller, sound, screens, and the collectible at the end. The helpers fill one
 * PartesMinijuego, which is handed back for the minigame to build on. Many widgets are laid out
 * for a wide window and then given a second layout for a tall one. Screens are filled first and
 * hidden afterwards, which leaves the start screen showing.
 */
#include "minigames/common/EscenaMinijuego.hpp"

#include <optional>
#include <type_traits>

#include "core/ControladorChZibu.hpp"
#include "core/Etiquetas.hpp"
#include "minigames/common/ControladorGeneradorZiridezod.hpp"
#include "minigames/common/ControladorSonidoMenuJuego.hpp"
#include "minigames/common/ControladorZibucito.hpp"
#include "minigames/common/GiroAutomatico.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/services/Content.hpp"
#include "platform/ui/UISystem.hpp"
#include "scenes/EscenasInicio.hpp"
#include "shared/ConstructorUI.hpp"
#include "shared/ControladorSonidoMaster.hpp"
#include "shared/DisposicionUI.hpp"
#include "shared/ModeloZibu.hpp"
#include "shared/NuevoJuego.hpp"

namespace zibu {

namespace {

using glm::vec2;
using glm::vec4;
using nlohmann::json;
using UI = ConstructorUI;

constexpr vec4 kBlanco{1.0f, 1.0f, 1.0f, 1.0f};
constexpr vec4 kEstrella{1.0f, 0.84f, 0.25f, 1.0f};
constexpr vec4 kZibucito{0.56f, 0.82f, 0.99f, 1.0f};
constexpr vec4 kHueco{0.3f, 0.25f, 0.35f, 0.25f};
constexpr vec4 kJugar{0.49f, 0.85f, 0.47f, 1.0f};
constexpr vec4 kBanda{0.16f, 0.12f, 0.32f, 0.82f};  // under a title, so white text keeps its contrast

// The first five keys are also the names of the buttons they caption. A new shared caption needs
// its key here, or textosJuegos does not look it up; the title and tutorial keys are added to a
// copy, as they differ by minigame.
const std::vector<std::string> kClavesComunes = {
    "IniciarJuego",   "MenuOpciones",    "CerrarOpciones", "EscenaReiniciar", "EscenaPrincipal",
    "tituloOpciones", "etiquetaMusica",  "etiquetaSFX",    "etiquetaUI",      "etiquetaVoces",
    "tituloGameOver", "etiquetaPuntaje", "etiquetaDinero", "nuevoRecord",     "tutorialZibucito"};

// An animation controller that takes the named triggers, one state for each.
std::shared_ptr<const rt::AnimatorController> disparadores(const std::vector<std::string>& nombres,
                                                           const std::string& nombre) {
    rt::AnimatorControllerDef def;
    rt::LayerDef capa;
    capa.name = "Base";
    auto estado = [](const std::string& n) {
        rt::StateDef e;
        e.name = n;
        return e;
    };
    // No transition leads to this state, so once a trigger has moved the animator on, no trigger
    // brings it back here.
    capa.states.push_back(estado("Inicio"));
    for (const auto& n : nombres) {
        rt::ParameterDef param;
        param.name = n;
        param.type = rt::ParameterType::Trigger;
        def.parameters.push_back(param);
        capa.states.push_back(estado(n));
        rt::TransitionDef t;
        // Leaving from any state lets the triggers come in any order. Parameter, target state and
        // condition share one string, so the trigger's name alone picks the state.
        t.from = std::string(rt::kAnyState);
        t.to = n;
        rt::ConditionDef cond;
        cond.parameter = n;
        t.conditions.push_back(cond);
        capa.transitions.push_back(std::move(t));
    }
    def.layers.push_back(std::move(capa));
    return std::make_shared<rt::AnimatorController>(std::move(def), nombre);
}

// A window panel (framed, opaque) for the standard panel colour, else a plain one.
rt::SceneObject& panel(UI& ui, rt::SceneObject& padre, const char* nombre, const rt::RectUI& r,
                       std::optional<vec4> color = std::nullopt) {
    // The colour is compared by value, so a colour that differs even slightly from UI::kPanel gets
    // the plain panel.
    if (color && *color == UI::kPanel) return ui.ventana(padre, nombre, r);
    return ui.panel(padre, nombre, r, color);
}

// In a tall window: at `lugar`, optionally resized (else the same size).
template <class T>
void alto(T& algo, vec2 lugar, std::optional<vec2> tamano = {}) {
    rt::SceneObject* o;
    // Images, labels and buttons are components, so their object is reached through gameObject();
    // a SceneObject is used as it is.
    if constexpr (std::is_same_v<T, rt::SceneObject>)
        o = &algo;
    else
        o = &algo.gameObject();
    const auto* r = o->getComponent<rt::RectUI>();
    // UI::vertical takes a shift here, not a place: an icon at (-470, -110) that should go to
    // (-420, -290) passes (50, -180). The object must already have its RectUI with the wide layout
    // set, because the shift is worked out from it.
    UI::vertical(*o, lugar - r->anchoredPosition, tamano);
}

void construirSonido(rt::Scene& escena, PartesMinijuego& p) {
    auto& audio = escena.engine().subsystem<rt::AudioSystem>();
    // These names must match the groups given to the sources below; they are registered before any
    // source is made.
    for (const char* g : {"musica", "sfx", "ui", "voces"}) audio.mixer().addParameter(g);
    const Contenido sonidos = Contenido::cargar(escena.engine(), "sonidos_juegos.json");

    auto& raiz = escena.createObject("ControladorSonidoMenuJuego");
    auto& s = raiz.addComponent<ControladorSonidoMenuJuego>();
    // Each source gets a child object of its own, named after the board's field that points to it.
    auto canal = [&](rt::SceneObject& padre, const char* nombre, const char* grupo) {
        auto& src = padre.addChild(nombre).addComponent<rt::AudioSource>();
        src.group = grupo;
        return &src;
    };
    s.obAudioMusica = &raiz.addChild("obAudioMusica");
    s.audioMusica = canal(*s.obAudioMusica, "audioMusica", "musica");
    s.audioSFX1 = canal(raiz, "audioSFX1", "sfx");
    s.audioSFX2 = canal(raiz, "audioSFX2", "sfx");
    s.audioSFX3 = canal(raiz, "audioSFX3", "sfx");
    s.audioInterfaz = canal(raiz, "audioInterfaz", "ui");
    s.audioVoces = canal(raiz, "audioVoces", "voces");
// The field's name doubles as the key in sonidos_juegos.json, so renaming a clip field also
// changes the key it is looked up by.
#define ZIBU_CLIP(campo) s.campo = sonidos.clip(#campo)
    ZIBU_CLIP(clipSfxPuntaje);
    ZIBU_CLIP(clipUiMenuGameOver);
    ZIBU_CLIP(clipUiZibucito1);
    ZIBU_CLIP(clipUiZibucito2);
    ZIBU_CLIP(clipUiZibucito3);
    ZIBU_CLIP(clipUiLunasRandom);
    ZIBU_CLIP(clipUiLunasRecompensa);
    ZIBU_CLIP(clipUiSinRecompensas);
    ZIBU_CLIP(clipUiBotones);
    ZIBU_CLIP(clipUiCerrar);
#undef ZIBU_CLIP
    p.sonido = &s;
}

void construirMascota(rt::Scene& escena) {
    auto& zibu = escena.createObject("Zibu");
    auto& estado = zibu.addComponent<ControladorChZibu>();
    // The values of a new game stand until player.zibu, read when the pet state is made, replaces them.
    try {
        const auto& carpeta = escena.engine().contentFolder();
        // Both files are loaded before aplicar runs, so a failed load leaves the pet state
        // untouched by it. An exception ends in the log and the scene is still built.
        NuevoJuego::leer(rt::loadContent(carpeta, "nuevo_juego.json"),
                         rt::loadContent(carpeta, "catalogo.json"))
            .aplicar(estado, ControladorChZibu::IdiomaDelSistema());
    } catch (const std::exception& e) {
        escena.engine().log().error(std::string("Minigame: no new-game values (") + e.what() + ")");
        estado.zibuSalud = estado.zibuAlimentacion = estado.zibuEstamina = 100;
    }
}

void construirZibucito(rt::Scene& escena, const Contenido& c, PartesMinijuego& p) {
    auto& gen = escena.createObject("ControladorGeneradorZiridezod");
    gen.transform().position = c.vector3("posicionGenerador", {0, 0, 0});
    auto& g = gen.addComponent<ControladorGeneradorZiridezod>();
    g.activarEtiqueta = c.booleano("activarEtiqueta", true);
    g.parentesco = c.booleano("parentesco", false);
    g.rotacionLocal = c.booleano("rotacionLocal", true);
    g.seleccionEtiqueta = c.texto("seleccionEtiqueta", etiquetas::kPuntaje);
    // After the key come the default, the lowest and the highest value. The floor of 0.01 keeps
    // the collectible's scale above zero.
    g.tamano = c.real("tamano", 0.4f, 0.01f, 100.0f);
    g.posicionZibucito = c.vector3("posicionZibucito", {0, 0, 0});
    g.velocidadZibucito = c.real("velocidadZibucito", 1.0f, 0.0f, 100.0f);
    g.limiteZibucito = c.real("limiteZibucito", 0.5f, 0.0f, 100.0f);
    // One text sets three flags, so no more than one axis is on; a text other than x, y or z
    // leaves all three off.
    const std::string eje = c.texto("eje", "y");
    g.zibucitoX = eje == "x";
    g.zibucitoY = eje == "y";
    g.zibucitoZ = eje == "z";

    auto& z = escena.createObject("Zibucito");
    z.setTag(etiquetas::kZibucito);
    z.addComponent<ControladorZibucito>();
    // It has to be a trigger, since ControladorZibucito does its work in onTriggerEnter.
    z.addComponent<rt::SphereCollider>(rt::SphereColliderDef{.radius = 1.0f}).setTrigger(true);
    // A small copy of the pet, centred on the collectible's place, turning on the spot.
    auto& figura = z.addChild("Figura");
    // The figure is a child so that its spin leaves the collectible's own transform to the sway.
    // The offset is scaled with the parent: at a size of 0.4 it comes to 0.36.
    figura.transform().position = {0.0f, -0.9f, 0.0f};
    auto& giro = figura.addComponent<GiroAutomatico>();
    giro.rotacionVelocidad = c.real("giro", 120.0f, -2000.0f, 2000.0f);
    giro.giroY = true;
    const Contenido catalogo = Contenido::cargar(escena.engine(), "catalogo.json");
    // These colours stay when the catalogue has no usable first skin, and are the defaults when
    // that skin lacks one of them.
    std::string cuerpo = "#8ed1fc", rostro = "#e9f6ff";
    // The object test comes first because value() throws on JSON that is not an object. The null
    // used instead fails the array test below, which keeps the default colours.
    const json& skins =
        catalogo.datos().is_object() ? catalogo.datos().value("skins", json::array()) : json();
    if (skins.is_array() && !skins.empty() && skins[0].is_object()) {
        const Contenido piel(skins[0], "catalogo.json skins 0", escena.engine().log());
        cuerpo = piel.color("cuerpo", cuerpo);
        rostro = piel.color("rostro", rostro);
    }
    construirModeloZibu(figura, PielZibu{materialDe(cuerpo), materialDe(rostro)});
    z.transform().scale = glm::vec3(g.tamano);  // as its start sets it, so it never shows full size
    // Hidden once its components and figure are in place; the spawner then gets this same object
    // by pointer.
    z.setActive(false);
    g.plantillaZibucito = &z;
    p.generador = &g;
    p.zibucito = &z;
}

}  // namespace

// Looks the keys up one at a time and stores each caption under its own key, so a key listed twice
// just writes the same entry again.
json textosJuegos(rt::Engine& engine, const std::vector<std::string>& claves) {
    const Contenido textos = Contenido::cargar(engine, "textos_juegos.json");
    json tabla = json::object();
    for (const auto& k : claves) tabla[k] = textos.rotulo(k);
    return tabla;
}

PartesMinijuego construirMinijuego(rt::Scene& escena, int mapaJuego,
                                   const ControladorMenuJuego::Niveles& niveles,
                                   const std::string& claveTitulo, const std::string& claveTutorial,
                                   const Contenido& zibucito) {
    PartesMinijuego p;
    auto& engine = escena.engine();
    agregarControladorGeneral(escena);
    construirMascota(escena);

    std::vector<std::string> claves = kClavesComunes;
    claves.push_back(claveTitulo);
    claves.push_back(claveTutorial);
    // The widgets below take their captions from this table, so the title and tutorial keys must
    // be in the list before it is made.
    UI ui(escena, textosJuegos(engine, claves));

    auto& raiz = escena.createObject("ControladorMenuJuego");
    // The button actions below hold this controller by reference. The canvas with those buttons
    // hangs from the same object, which keeps the two together.
    auto& m = raiz.addComponent<ControladorMenuJuego>();
    m.mapaJuego = mapaJuego;
    m.nivelesPuntaje = niveles;
    p.controlador = &m;

    construirSonido(escena, p);

    // The result is dropped: the call is made to have the UI system in place before the canvas is
    // added.
    engine.subsystem<rt::UISystem>();
    auto& canvas = raiz.addChild("Canvas");
    canvas.addComponent<rt::Canvas>().sortingOrder = 1;
    canvas.addComponent<LienzoAdaptable>();
    p.canvas = &canvas;
    const vec2 centro{0.5f, 0.5f}, arriba{0.5f, 1.0f}, abajo{0.5f, 0.0f};

    // Start screen, with this minigame's tutorial.
    auto& inicio = panel(ui, canvas, "uiTutoriales0", UI::lleno(), vec4{0.12f, 0.1f, 0.3f, 0.35f});
    // The four trigger names go in whatever mapaJuego is, so the same controller suits each
    // minigame.
    inicio.addComponent<rt::Animator>(rt::AnimatorDef{
        disparadores({"tutorial_1", "tutorial_2", "tutorial_3", "tutorial_4"}, "tutoriales")});
    m.animationTutoriales = inicio.getComponent<rt::Animator>();
    // The title on a dark band of its own, readable over any sky.
    auto& banda = ui.panel(inicio, "bandaTitulo", UI::en(arriba, {0, -170}, {1300, 190}), kBanda);
    banda.getComponent<rt::Image>()->sprite = "panel";
    // The band is only a backdrop, so it must not take touches.
    banda.getComponent<rt::Image>()->raycastTarget = false;
    // The place is the same in both layouts, so the shift is zero and only the width changes, from
    // 1300 to 1000.
    alto(banda, {0, -170}, vec2{1000, 190});
    ui.rotulo(banda, "tituloJuego", UI::en(centro, {0, 0}, {1240, 150}), claveTitulo, 104, kBlanco);
    alto(*banda.child("tituloJuego"), {0, 0}, vec2{960, 150});
    auto& tutorial = panel(ui, inicio, ("uiTutoriales" + std::to_string(mapaJuego)).c_str(),
                           UI::en(centro, {0, 50}, {1300, 380}), UI::kPanel);
    alto(tutorial, {0, 80}, vec2{1000, 760});
    alto(ui.rotulo(tutorial, "textoTutorial", UI::en(centro, {0, 60}, {1180, 220}), claveTutorial, 46),
         {0, 90}, vec2{920, 500});
    alto(ui.imagen(tutorial, "iconoZibucito", UI::en(centro, {-470, -110}, {80, 80}), kZibucito, "circulo"),
         {-420, -290});
    alto(ui.rotulo(tutorial, "textoZibucito", UI::en(centro, {40, -110}, {900, 80}), "tutorialZibucito", 36),
         {50, -290}, vec2{800, 110});
    tutorial.setActive(false);
    // Slot 0 is the start screen and slot mapaJuego the tutorial. For map 3 the list has four
    // entries, with 1 and 2 null, so code that walks it must allow for nulls. A map of 0 or less
    // keeps slot 0 alone, and the test below stops the tutorial from replacing the start screen.
    m.uiTutoriales.assign(static_cast<std::size_t>(std::max(mapaJuego, 0)) + 1, nullptr);
    m.uiTutoriales[0] = &inicio;
    if (mapaJuego >= 1) m.uiTutoriales[static_cast<std::size_t>(mapaJuego)] = &tutorial;
    p.tutorial = &tutorial;
    alto(ui.boton(
             inicio, "IniciarJuego", UI::en(abajo, {0, 230}, {560, 170}), [&m] { m.IniciarJuego(); }, "",
             kJugar),
         {0, 330});
    ui.boton(inicio, "MenuOpciones", UI::en({0, 0}, {280, 110}, {380, 120}), [&m] { m.MenuOpciones(); });
    ui.boton(inicio, "EscenaPrincipal", UI::en({1, 0}, {-280, 110}, {380, 120}),
             [&m] { m.EscenaPrincipal(); });

    // Options: the four volumes.
    auto& opciones = panel(ui, canvas, "menuOpciones", UI::en(centro, {0, 0}, {1200, 820}), UI::kPanel);
    alto(opciones, {0, 0}, vec2{1000, 1100});
    m.menuOpciones = &opciones;
    ui.rotulo(opciones, "tituloOpciones", UI::en(arriba, {0, -80}, {800, 100}), "tituloOpciones", 64);
    auto& master = escena.createObject("ControladorSonidoMaster").addComponent<ControladorSonidoMaster>();
    master.audioMaster = &engine.subsystem<rt::AudioSystem>();
    // Makes the labels and sliders that the loop below finds again by name, so it has to run
    // first.
    construirVolumenes(ui, opciones, master, 170, 100, -380, 150, 600);
    // Tall: each volume's name above its slider.
    float yVolumen = 330;
    // The rows are centred on 330, 160, -10 and -180, with the label 45 above and the slider 25
    // below: the first pair lies at 375 and 305. A name that is not found is skipped, but its row
    // is still left free.
    for (const char* par : {"Musica", "SFX", "UI", "Voces"}) {
        if (auto* e = opciones.child(std::string("etiqueta") + par))
            alto(*e, {0, yVolumen + 45}, vec2{700, 70});
        if (auto* d = opciones.child(std::string("slider") + par))
            alto(*d, {0, yVolumen - 25}, vec2{800, 50});
        yVolumen -= 170;
    }
    ui.boton(opciones, "CerrarOpciones", UI::en(abajo, {0, 100}, {420, 120}), [&m] { m.CerrarOpciones(); });
    opciones.setActive(false);

    // In play: the score at the top.
    auto& enJuego = panel(ui, canvas, "interfazJuegos", UI::lleno());
    m.interfazJuegos = &enJuego;
    ui.imagen(enJuego, "iconoPuntaje", UI::en(arriba, {-110, -90}, {100, 100}), kEstrella, "estrella")
        .raycastTarget = false;
    // etiqueta takes the text itself, where rotulo takes a caption key. The controller keeps the
    // pointer because this number changes in play.
    m.textoPuntajeGameplay = &ui.etiqueta(enJuego, "textoPuntajeGameplay",
                                          UI::en(arriba, {60, -90}, {260, 120}), "0", 96, kBlanco);
    enJuego.setActive(false);

    // Game over: score, stars, the collectible and moon reveals, and the ways on.
    auto& fin = panel(ui, canvas, "MenuGameOver", UI::en(centro, {0, 0}, {1300, 920}), UI::kPanel);
    alto(fin, {0, 0}, vec2{1000, 1300});
    // The trigger names are fixed strings, so code that fires them must use the same spelling.
    fin.addComponent<rt::Animator>(rt::AnimatorDef{
        disparadores({"Zibucito_1", "Zibucito_2", "Zibucito_3", "Lunas_random"}, "menuGameOver")});
    m.menuGameOver = &fin;
    ui.rotulo(fin, "tituloGameOver", UI::en(arriba, {0, -85}, {1000, 110}), "tituloGameOver", 76);
    // Clear of the score on its right, even with three or four digits.
    auto& record = ui.imagen(fin, "nuevoRecord", UI::en(arriba, {460, -200}, {340, 90}),
                             vec4{1.0f, 0.55f, 0.7f, 1.0f}, "boton");
    alto(record, {0, -230});
    ui.rotulo(record.gameObject(), "textoNuevoRecord", UI::lleno(), "nuevoRecord", 40);
    // The caption is a child of the badge, so switching this one object shows or hides both.
    m.nuevoRecord = &record.gameObject();
    m.nuevoRecord->setActive(false);
    alto(ui.rotulo(fin, "etiquetaPuntaje", UI::en(centro, {-260, 200}, {380, 90}), "etiquetaPuntaje", 52),
         {-200, 300});
    m.textoPuntajeGameOver =
        &ui.etiqueta(fin, "textoPuntajeGameOver", UI::en(centro, {160, 200}, {300, 110}), "0", 84);
    alto(*m.textoPuntajeGameOver, {200, 300});
    alto(ui.imagen(fin, "iconoDinero", UI::en(centro, {-420, 75}, {80, 80}), kEstrella, "estrella"),
         {-390, 160});
    alto(ui.rotulo(fin, "etiquetaDinero", UI::en(centro, {-220, 75}, {300, 90}), "etiquetaDinero", 48),
         {-190, 160});
    m.textoDineroGameOver =
        &ui.etiqueta(fin, "textoDineroGameOver", UI::en(centro, {160, 75}, {300, 100}), "0", 72);
    alto(*m.textoDineroGameOver, {200, 160});

    auto& zibucitos = panel(ui, fin, "ziridezodObjetos0", UI::en(centro, {-270, -90}, {460, 140}));
    alto(zibucitos, {0, -10});
    // The group takes slot 0, so that the mark numbered i is found at index i.
    m.ziridezodObjetos = {&zibucitos};
    for (int i = 1; i <= 3; ++i) {
        // Gives -140, 0 and 140, which centres the three marks in the group.
        const float x = -140.0f + static_cast<float>(i - 1) * 140.0f;
        ui.imagen(zibucitos, "hueco" + std::to_string(i), UI::en(centro, {x, 0}, {110, 110}), kHueco,
                  "circulo");
        // The mark has the place and size of the hollow made just before it, so the hollow is what
        // shows while the mark is hidden.
        auto& marca = ui.imagen(zibucitos, "ziridezodObjetos" + std::to_string(i),
                                UI::en(centro, {x, 0}, {110, 110}), kZibucito, "circulo");
        marca.gameObject().setActive(false);
        m.ziridezodObjetos.push_back(&marca.gameObject());
    }
    auto& lunasGrupo = panel(ui, fin, "lunasObjetos0", UI::en(centro, {280, -90}, {420, 140}));
    alto(lunasGrupo, {0, -190});
    m.lunasObjetos = {&lunasGrupo};
    // The five moons share one place, so they would cover each other if more than one were shown.
    for (int g = 1; g <= 5; ++g) {
        auto& luna =
            ui.luna(lunasGrupo, "lunasObjetos" + std::to_string(g), UI::en(centro, {-60, 0}, {130, 130}), g);
        luna.gameObject().setActive(false);
        m.lunasObjetos.push_back(&luna.gameObject());
    }
    auto& badge =
        ui.imagen(lunasGrupo, "multiplicadorLunas", UI::en(centro, {110, 0}, {150, 100}), kEstrella, "boton");
    m.multiplicadorLunas = &badge.gameObject();
    m.textomMultiplicadorLunas =
        &ui.etiqueta(badge.gameObject(), "textomMultiplicadorLunas", UI::lleno(), "x1", 56);
    m.multiplicadorLunas->setActive(false);
    // The group is hidden as well as its moons and badge, so a moon appears only once both it and
    // the group are switched on.
    lunasGrupo.setActive(false);

    ui.boton(
        fin, "EscenaReiniciar", UI::en(abajo, {-250, 110}, {440, 140}), [&m] { m.EscenaReiniciar(); }, "",
        kJugar);
    ui.boton(fin, "EscenaPrincipal", UI::en(abajo, {250, 110}, {440, 140}), [&m] { m.EscenaPrincipal(); });
    fin.setActive(false);

    // Fills in generador and zibucito, which are null in p until this call.
    construirZibucito(escena, zibucito, p);
    return p;
}

}  // namespace zibu
