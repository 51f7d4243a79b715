/*
 * Builds the object trees of the intro and transition scenes and registers both builders with the
 * engine. The intro's builder reads its content first, then makes the island, the pet and the
 * camera, and then a canvas whose direct children are all handed to DisposicionIntro, which
 * anchors them for the window's shape. Captions travel as [Spanish, English] pairs: RotuloIntro
 * picks one for plain texts, while the sign-in panel receives the pairs for its own buttons.
 * Content that fails to load is logged and replaced by built-in texts, a bare island or a still
 * pet, so the title screen is still built.
 */
#include "scenes/EscenasInicio.hpp"

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "core/ControladorChZibu.hpp"
#include "core/NombresEscenas.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/anim/AnimatorController.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/Sky.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/services/Content.hpp"
#include "platform/ui/UISystem.hpp"
#include "scenes/CargadorNivel.hpp"
#include "scenes/ControladorAutentificador.hpp"
#include "scenes/ControladorEscenaTransicion.hpp"
#include "scenes/ControladorGeneral.hpp"
#include "scenes/ControladorIntro.hpp"
#include "scenes/DisposicionIntro.hpp"
#include "scenes/MascotaTitulo.hpp"
#include "scenes/RotuloIntro.hpp"
#include "shared/ModeloZibu.hpp"

namespace zibu {

// Both builders below call this before they create anything else.
void agregarControladorGeneral(rt::Scene& escena) {
    escena.createObject("ControladorGeneral").addComponent<ControladorGeneral>();
}

namespace {

using nlohmann::json;

// Both anchors sit on one point, so `tam` is the box's real size and not a difference from its
// parent's. For the boxes given to DisposicionIntro the anchor passed here is only provisional:
// colocar() overwrites it and leaves the offset and the size alone.
rt::RectUI en(glm::vec2 ancla, glm::vec2 pos, glm::vec2 tam) {
    rt::RectUI r;
    r.anchorMin = r.anchorMax = ancla;
    r.anchoredPosition = pos;
    r.sizeDelta = tam;
    return r;
}

// A sky and a camera, so these short scenes are never a black window.
void fondo(rt::Scene& escena) {
    escena.createObject("Cielo").addComponent<rt::Sky>();
    auto& camara = escena.createObject("Main Camera");
    camara.setTag(rt::Camera::kMainCameraTag);
    rt::CameraDef cd;
    cd.isMain = true;
    camara.addComponent<rt::Camera>(cd);
}

// `idiomas` must not be empty, since its first entry is the text until RotuloIntro::start chooses.
// That entry is copied before the list is moved into the component; the other way round, front()
// would read an emptied list.
rt::Text& rotulo(rt::SceneObject& padre, const char* nombre, const rt::RectUI& r,
                 std::vector<std::string> idiomas, float tamano, glm::vec4 color) {
    auto& o = padre.addChild(nombre);
    o.addComponent<rt::RectUI>(r);
    auto& t = o.addComponent<rt::Text>();
    t.text = idiomas.front();
    t.fontSize = tamano;
    t.color = color;
    auto& rt_ = o.addComponent<RotuloIntro>();
    rt_.idiomas = std::move(idiomas);
    rt_.texto = &t;
    return t;
}

// The intro's content file; a bad or missing one is logged and the scene keeps its own texts.
json contenidoIntro(rt::Engine& engine) {
    // Two failures end the same way: an exception from loading goes to the catch, and a file that
    // parses to something else, such as an array, is logged here and falls through.
    try {
        json c = rt::loadContent(engine.contentFolder(), "intro.json");
        if (c.is_object()) return c;
        engine.log().error("intro.json: not a JSON object; the intro uses its own texts");
    } catch (const std::exception& e) {
        engine.log().error(std::string(e.what()) + "; the intro uses its own texts");
    }
    // With an empty object every later contains() check is false, so the callers need no separate
    // case for a failed load.
    return json::object();
}

// A caption [Spanish, English] of the content, or the given one when it is missing or bad.
std::vector<std::string> idiomas(const json& contenido, const char* clave, std::vector<std::string> def,
                                 rt::Log& log) {
    // The object is const, so operator[] cannot insert a missing key and must not be used on one;
    // hence each contains() check before an access.
    const json* t = contenido.contains("textos") ? &contenido["textos"] : nullptr;
    // A caption that is simply absent is no error and takes the default silently. Only one that is
    // present with the wrong shape is logged below, for example a list with a single string.
    if (!t || !t->is_object() || !t->contains(clave)) return def;
    const json& v = (*t)[clave];
    if (v.is_array() && v.size() == 2 && v[0].is_string() && v[1].is_string())
        return {v[0].get<std::string>(), v[1].get<std::string>()};
    log.error(std::string("intro.json: textos.") + clave + " must be [Spanish, English]");
    return def;
}

// The same colour as ConstructorUI::kTexto, used for the captions of the orange, green and pink
// buttons.
constexpr glm::vec4 kTinta{0.22f, 0.16f, 0.28f, 1.0f};
constexpr glm::vec4 kBlanco{1.0f, 1.0f, 1.0f, 1.0f};

// `texto` is an output: it receives the caption's Text, so that the owner of the pointer can fill
// it in. No caption is set here. The button starts in the middle of its parent and the caller
// moves it, by lugar() or by its anchoredPosition.
rt::Button& boton(rt::SceneObject& padre, const char* nombre, glm::vec2 tam, glm::vec4 color,
                  rt::Text*& texto, float tamTexto, glm::vec4 colorTexto) {
    auto& o = padre.addChild(nombre);
    o.addComponent<rt::RectUI>(en({0.5f, 0.5f}, {0, 0}, tam));
    auto& img = o.addComponent<rt::Image>();
    img.sprite = "boton";
    img.color = color;
    auto& b = o.addComponent<rt::Button>();
    auto& t = o.addChild("Texto");
    t.addComponent<rt::RectUI>(rt::RectUI::stretch());
    texto = &t.addComponent<rt::Text>();
    texto->fontSize = tamTexto;
    texto->color = colorTexto;
    return b;
}

// A square picture of side `tam`, with `pos` measured from the parent's middle. It is no pointer
// target, so it cannot take a click meant for something under it.
void adorno(rt::SceneObject& padre, const char* nombre, const char* figura, glm::vec2 pos, float tam,
            glm::vec4 color) {
    auto& o = padre.addChild(nombre);
    o.addComponent<rt::RectUI>(en({0.5f, 0.5f}, pos, {tam, tam}));
    auto& img = o.addComponent<rt::Image>();
    img.sprite = figura;
    img.color = color;
    img.raycastTarget = false;
}

// The floating island and the pet on it, seen by a camera the arrangement places.
rt::SceneObject& mundoIntro(rt::Scene& escena, const json& contenido, MascotaTitulo& mascota) {
    rt::SkyDef cielo;
    cielo.topColor = {0.45f, 0.62f, 0.98f};
    cielo.horizonColor = {1.0f, 0.84f, 0.80f};
    cielo.groundColor = {0.93f, 0.76f, 0.82f};
    cielo.clouds = 0.6f;
    escena.createObject("Cielo").addComponent<rt::Sky>(cielo);
    auto& sol = escena.createObject("Sol");
    // quatLookAt needs a direction of length 1, hence the normalize; this one points steeply down.
    sol.transform().rotation =
        glm::quatLookAt(glm::normalize(glm::vec3(-0.4f, -0.85f, -0.6f)), glm::vec3(0, 1, 0));
    sol.addComponent<rt::Light>();

    auto& camara = escena.createObject("Main Camera");
    camara.setTag(rt::Camera::kMainCameraTag);
    rt::CameraDef cd;
    cd.isMain = true;
    // Must equal DisposicionIntro::campoVertical, which is left at its default of 40: colocar()
    // works out the camera's distance from that field and not from this camera. In a wide window
    // it gives 2.4 / (0.5 * 2 * tan 20°), about 6.6 units; with a different angle here the pet
    // would no longer fill half the height.
    cd.fieldOfView = 40.0f;
    camara.addComponent<rt::Camera>(cd);

    auto& isla = escena.createObject("Isla");
    // Content without an `escenario` is accepted and adds no pieces. One that makes
    // construirPiezas throw is logged, and the pet is built all the same.
    try {
        if (contenido.contains("escenario")) construirPiezas(isla, contenido["escenario"], "intro.json escenario");
    } catch (const std::exception& e) {
        escena.engine().log().error(std::string(e.what()) + "; the intro's island is left bare");
    }
    // The pet is a child of the island, so the sway applied to the island carries it along.
    auto& zibu = isla.addChild("Zibu");
    construirModeloZibu(zibu, PielZibu{materialDe("#8ed1fc"), materialDe("#e9f6ff")});
    try {
        // If the controller can't be loaded, the exception comes before the assignment and
        // `mascota.animator` stays null. MascotaTitulo::start then returns at once, but the sway
        // goes on, because `balanceo` is set outside this block.
        auto controlador = rt::AnimatorController::fromContent(escena.engine().contentFolder(), "animador_zibu.json");
        mascota.animator = &zibu.addComponent<rt::Animator>(rt::AnimatorDef{controlador});
    } catch (const std::exception& e) {
        escena.engine().log().error(std::string(e.what()) + "; the pet on the title stands still");
    }
    mascota.balanceo = &isla;
    return camara;
}

// The order matters in places: the content is read before anything that takes texts or pieces from
// it, and `intro`, `mascota` and `disposicion` exist before the code that fills them or captures
// them.
void construirIntro(rt::Scene& escena) {
    agregarControladorGeneral(escena);
    auto& engine = escena.engine();
    auto& log = engine.log();
    const json c = contenidoIntro(engine);
    auto& intro = escena.createObject("ControladorIntro").addComponent<ControladorIntro>();
    // RotuloIntro::start reads this field: 1 shows the English caption, any other value the
    // Spanish one.
    intro.seleccionIdioma = ControladorChZibu::IdiomaDelSistema();

    auto& mascota = escena.createObject("MascotaTitulo").addComponent<MascotaTitulo>();
    auto& disposicion = escena.createObject("DisposicionIntro").addComponent<DisposicionIntro>();
    // mundoIntro also fills in the pet's `animator` and `balanceo`; the camera it returns has no
    // position yet, as colocar() gives it one.
    disposicion.camara = &mundoIntro(escena, c, mascota);

    engine.subsystem<rt::UISystem>();
    auto& canvas = escena.createObject("Canvas");
    auto& lienzo = canvas.addComponent<rt::Canvas>();
    // A square reference: the interface keeps its size in a wide or a tall window alike.
    lienzo.referenceWidth = lienzo.referenceHeight = 1080.0f;
    // The object must already have its RectUI: colocar() skips a null one without a word, and the
    // box would stay in the middle of the canvas. The points are fractions of the canvas, with
    // heights counted from the bottom.
    auto lugar = [&](rt::SceneObject& o, glm::vec2 ancho, glm::vec2 alto) {
        disposicion.lugares.push_back({o.getComponent<rt::RectUI>(), ancho, alto});
    };

    // The title, with its shadow and a few of the stars and moons the pet earns.
    auto& titulo = canvas.addChild("Titulo");
    // Every box here is at most 860 wide: in a 4:3 window the column right of the pet has no more.
    titulo.addComponent<rt::RectUI>(en({0.5f, 0.5f}, {0, 0}, {840, 300}));
    lugar(titulo, {0.70f, 0.74f}, {0.5f, 0.86f});
    adorno(titulo, "Estrella1", "estrella", {-330, 90}, 90, {1.0f, 0.82f, 0.30f, 1.0f});
    adorno(titulo, "Estrella2", "estrella", {345, -70}, 64, {1.0f, 0.72f, 0.42f, 1.0f});
    adorno(titulo, "Luna", "luna", {320, 105}, 74, {0.98f, 0.93f, 0.62f, 1.0f});
    adorno(titulo, "Corazon", "corazon", {-300, -85}, 52, {1.0f, 0.55f, 0.66f, 1.0f});
    // A dark outline round the white letters, so that they stand out from the pale sky.
    const glm::vec2 contorno[] = {{-6, 0}, {6, 0}, {0, -6}, {0, 6}, {-4, -4}, {4, -4}, {-4, 4}, {4, 4}};
    // Eight dark copies of the word, each shifted a little, make the outline. The diagonal shifts
    // are 4 and 4, a distance of about 5.7, so the outline is nearly as thick there as on the
    // straight sides, where it is 6. The copies are added before the white word so that it is
    // drawn over them.
    for (std::size_t i = 0; i < std::size(contorno); ++i) {
        auto& borde = titulo.addChild("TituloContorno" + std::to_string(i + 1));
        borde.addComponent<rt::RectUI>(en({0.5f, 0.5f}, contorno[i], {840, 300}));
        auto& tb = borde.addComponent<rt::Text>();
        tb.text = "<b>Zibu</b>";
        tb.rich = true;
        tb.fontSize = 250;
        tb.color = {0.30f, 0.18f, 0.44f, 1.0f};
    }
    // Added after the outline and before the white word, so it lies between them, shifted right
    // and down.
    auto& sombra = titulo.addChild("TituloSombra");
    sombra.addComponent<rt::RectUI>(en({0.5f, 0.5f}, {7, -14}, {840, 300}));
    auto& ts = sombra.addComponent<rt::Text>();
    ts.text = "<b>Zibu</b>";
    ts.rich = true;
    ts.fontSize = 250;
    ts.color = {0.44f, 0.30f, 0.62f, 0.85f};
    auto& cara = titulo.addChild("TituloTexto");
    // Fills the 840 x 300 title box, the size given to the copies, so that the letters line up
    // with their outline.
    cara.addComponent<rt::RectUI>(rt::RectUI::stretch());
    auto& tt = cara.addComponent<rt::Text>();
    tt.text = "<b>Zibu</b>";
    tt.rich = true;
    tt.fontSize = 250;
    tt.color = kBlanco;

    auto& subtitulo = canvas.addChild("Subtitulo");
    subtitulo.addComponent<rt::RectUI>(en({0.5f, 0.5f}, {0, 0}, {860, 80}));
    lugar(subtitulo, {0.70f, 0.55f}, {0.5f, 0.765f});
    // Only the outer box is listed in `lugares`; the text stretches over it and follows it.
    rotulo(subtitulo, "Texto", rt::RectUI::stretch(),
           idiomas(c, "subtitulo", {"¡Tu pequeño amigo te espera!", "Your little friend is waiting!"}, log), 46,
           {0.36f, 0.24f, 0.50f, 1.0f});

    // The sign-in panel: sign in or play without an account; once signed in, the account's controls
    // stand where the skip button was.
    auto& panel = escena.createObject("ControladorAutentificador").addComponent<ControladorAutentificador>();
    auto& iniciar = boton(canvas, "StartSignInAsync", {660, 132}, {0.47f, 0.52f, 0.96f, 1.0f},
                          panel.textoIniciarSesion, 54, kBlanco);
    // The listener keeps a reference to the panel component, which must therefore live as long as
    // the button can be clicked.
    iniciar.addListener([&panel] { panel.StartSignInAsync(); });
    panel.botonInicioSesion = &iniciar;
    lugar(iniciar.gameObject(), {0.70f, 0.37f}, {0.5f, 0.25f});

    auto& omitir = boton(canvas, "activarAutentificador", {660, 132}, {0.98f, 0.72f, 0.36f, 1.0f},
                         panel.textoOmitir, 54, kTinta);
    omitir.addListener([&intro] { intro.activarAutentificador(); });
    panel.botonOmitir = &omitir.gameObject();
    lugar(omitir.gameObject(), {0.70f, 0.215f}, {0.5f, 0.16f});

    auto& cuenta = canvas.addChild("panelToken");
    cuenta.addComponent<rt::RectUI>(en({0.5f, 0.5f}, {0, 0}, {720, 150}));
    auto& fondoCuenta = cuenta.addComponent<rt::Image>();
    fondoCuenta.sprite = "panel";
    fondoCuenta.color = {1.0f, 0.97f, 0.92f, 0.92f};
    // The same two points as the skip button, so the two must not be shown together.
    lugar(cuenta, {0.70f, 0.215f}, {0.5f, 0.16f});
    auto& administrar = boton(cuenta, "OpenAccountPortal", {330, 106}, {0.60f, 0.86f, 0.74f, 1.0f},
                              panel.textoAdministrarCuenta, 42, kTinta);
    // Each button is 330 wide and centred 172 from the middle: that leaves a gap of 14 between
    // them, and their outer edges at 337 stay inside the panel's half width of 360.
    administrar.gameObject().getComponent<rt::RectUI>()->anchoredPosition = {-172, 0};
    administrar.addListener([&panel] { panel.OpenAccountPortal(); });
    auto& salir = boton(cuenta, "SignOut", {330, 106}, {1.0f, 0.62f, 0.66f, 1.0f}, panel.textoCerrarSesion, 42,
                        kTinta);
    salir.gameObject().getComponent<rt::RectUI>()->anchoredPosition = {172, 0};
    salir.addListener([&panel] { panel.SignOut(); });
    panel.panelToken = &cuenta;
    // Starts hidden because the skip button holds this place; the panel has pointers to both
    // objects.
    cuenta.setActive(false);

    // These buttons have no RotuloIntro: the panel gets the pairs here and already holds the Text
    // pointers that boton() filled in.
    panel.idiomaIniciarSesion = idiomas(c, "iniciarSesion", {"Iniciar sesión", "Sign in"}, log);
    panel.idiomaOmitir = idiomas(c, "omitir", {"Jugar sin cuenta", "Play without account"}, log);
    panel.idiomaAdministrarCuenta = idiomas(c, "administrarCuenta", {"Mi cuenta", "My account"}, log);
    panel.idiomaCerrarSesion = idiomas(c, "cerrarSesion", {"Cerrar sesión", "Sign out"}, log);
    panel.idiomaInicioSesionExitoso = idiomas(c, "inicioSesionExitoso", {"¡Sesión iniciada!", "Signed in!"}, log);

    auto& aviso = canvas.addChild("Aviso");
    aviso.addComponent<rt::RectUI>(en({0.5f, 0.5f}, {0, 0}, {860, 60}));
    lugar(aviso, {0.70f, 0.085f}, {0.5f, 0.07f});
    rotulo(aviso, "Texto", rt::RectUI::stretch(),
           idiomas(c, "aviso", {"Tu progreso se guarda en este dispositivo", "Your progress stays on this device"},
                   log),
           32, {0.30f, 0.20f, 0.42f, 1.0f});
}

// Needs no DisposicionIntro, because its single text is anchored to the middle in a window of any
// shape.
void construirTransicion(rt::Scene& escena) {
    agregarControladorGeneral(escena);
    fondo(escena);
    escena.createObject("ControladorEscenaTransicion").addComponent<ControladorEscenaTransicion>();
    escena.engine().subsystem<rt::UISystem>();
    auto& canvas = escena.createObject("Canvas");
    canvas.addComponent<rt::Canvas>();
    auto& o = canvas.addChild("textoCargando");
    o.addComponent<rt::RectUI>(en({0.5f, 0.5f}, {0, 0}, {1200, 140}));
    auto& t = o.addComponent<rt::Text>();
    t.text = "Zibu";
    t.fontSize = 110;
}

}  // namespace

// Only hands over the builder functions. They are local to this file, so other code reaches these
// scenes by their registered names.
void registrarEscenasInicio(rt::Engine& engine) {
    engine.registerScene(kEscenaIntro, construirIntro);
    engine.registerScene(kEscenaTransicion, construirTransicion);
}

}  // namespace zibu
