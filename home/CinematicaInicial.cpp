/*
 * Builds the opening cinematic as scene objects from two content files and leaves it switched off.
 * leer() reads and checks the content into a Contenido, then construir() makes the two camera
 * placements, the canvas with its controller and the layers of the title, and hands the controller
 * pointers to the parts it drives. A separate VerificarCinematicaInicial object receives the
 * cinematic and the home menu. If reading or building throws, the error is logged and that object
 * is made with the menu alone.
 */
#include "home/CinematicaInicial.hpp"

#include <array>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "home/ControladorCinematicaInicial.hpp"
#include "home/PoseAnimadaUI.hpp"
#include "home/VerificarCinematicaInicial.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/render/Camera.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/services/Content.hpp"
#include "shared/ConstructorUI.hpp"

namespace zibu {

namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;
using nlohmann::json;

constexpr vec4 kBlanco{1.0f, 1.0f, 1.0f, 1.0f};
constexpr vec4 kSombra{0.36f, 0.16f, 0.42f, 0.55f};
constexpr vec4 kFondoCaption{0.30f, 0.14f, 0.36f, 0.42f};
constexpr vec4 kTelon{1.0f, 0.90f, 0.93f, 1.0f};
constexpr vec4 kCorazon{1.0f, 0.45f, 0.62f, 1.0f};
// The title's letters take these in turn.
constexpr std::array<const char*, 4> kLetras = {"#ff74ad", "#ffc640", "#4fc3ff", "#7fd65c"};

// What leer() hands to construir(): checked values, so the building code can use them without
// testing them again.
struct Contenido {
    vec3 posicion{0.0f}, mirarA{0.0f};
    std::string titulo;
    json textos;
    std::shared_ptr<const rt::AnimatorController> animacion;
};

vec3 punto(const json& j, const std::string& donde) {
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
        throw rt::ContentError("cinematica.json: " + donde + " must be [x, y, z]");
    // Tested after the conversion to float, since a number that is fine as a double, such as
    // 1e300, does not fit in a float.
    vec3 p(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        throw rt::ContentError("cinematica.json: " + donde + " must be finite numbers");
    return p;
}

// Where the camera starts, the title and its captions.
Contenido desdeJson(const json& j) {
    if (!j.is_object()) throw rt::ContentError("cinematica.json: not an object");
    Contenido c;
    const json& camara = j.at("camaraCinematica");
    c.posicion = punto(camara.at("posicion"), "camaraCinematica.posicion");
    c.mirarA = punto(camara.at("mirarA"), "camaraCinematica.mirarA");
    // construir() normalizes this difference to aim the camera; with two equal points that would
    // divide by zero and give a rotation of NaN.
    if (glm::length(c.mirarA - c.posicion) < 1e-3f)
        throw rt::ContentError("cinematica.json: the camera must look away from where it stands");
    c.titulo = j.at("titulo").get<std::string>();
    c.textos = j.at("textos");
    // The captions are checked while reading, so a malformed one is reported before the scene has
    // been touched.
    for (const char* clave : {"subtituloCinematica", "textPressStart"}) {
        const json& t = c.textos.at(clave);
        if (!t.is_array() || t.size() != 2 || !t[0].is_string() || !t[1].is_string())
            throw rt::ContentError(std::string("cinematica.json: textos.") + clave + " must be [es, en]");
    }
    return c;
}

Contenido leer(const rt::Engine& engine) {
    const auto& carpeta = engine.contentFolder();
    const json j = rt::loadContent(carpeta, "cinematica.json");
    Contenido c;
    try {
        c = desdeJson(j);
    } catch (const json::exception& e) {
        // Missing keys and wrong types make the JSON library throw its own exceptions; they are
        // turned into the same error type as the hand-written checks, with the file name in front.
        throw rt::ContentError(std::string("cinematica.json: ") + e.what());
    }
    c.animacion = rt::AnimatorController::fromContent(carpeta, "animador_titulo.json");
    return c;
}

// The title's text with each letter (a UTF-8 character) in the next colour.
std::string letrasDeColores(const std::string& titulo) {
    std::string out = "<b>";
    std::size_t n = 0;
    // Steps by whole characters, because cutting one in two would put a tag between its bytes.
    // Continuation bytes have 10 as their top bits, which the mask 0xC0 isolates: "ñ" is C3 B1,
    // and B1 & C0 is 80, so len becomes 2.
    for (std::size_t i = 0; i < titulo.size();) {
        std::size_t len = 1;
        while (i + len < titulo.size() && (static_cast<unsigned char>(titulo[i + len]) & 0xC0) == 0x80) ++len;
        const std::string letra = titulo.substr(i, len);
        // A space is copied without a tag and does not use up a colour: in "AB CD" the letters
        // take colours 0, 1, 2 and 3. The fifth letter starts again at colour 0.
        if (letra == " ") {
            out += letra;
        } else {
            out += std::string("<color=") + kLetras[n++ % kLetras.size()] + ">" + letra + "</color>";
        }
        i += len;
    }
    return out + "</b>";
}

// The layers of the title pass rico as true because their strings carry <b> or <color> tags; it is
// off by default.
rt::Text& texto(ConstructorUI& ui, rt::SceneObject& padre, const std::string& nombre, const rt::RectUI& r,
                std::string t, float tamano, vec4 color, bool rico = false) {
    auto& l = ui.etiqueta(padre, nombre, r, std::move(t), tamano, color);
    l.rich = rico;
    return l;
}

rt::Image& adorno(ConstructorUI& ui, rt::SceneObject& padre, const std::string& nombre, const rt::RectUI& r,
                  vec4 color, const char* forma) {
    auto& img = ui.imagen(padre, nombre, r, color, forma);
    img.raycastTarget = false;  // taps go through to the press-start button
    return img;
}

// Expects the camera to stand where play needs it, and content that desdeJson() has accepted. The
// controller gets plain pointers to the objects made here, so these have to stay in the scene as
// long as it may run.
void construir(rt::Scene& escena, const Contenido& c, rt::SceneObject& camara, rt::SceneObject& menu) {
    // Records the camera's present placement as the end of its journey. This has to happen before
    // the controller starts, since its start() moves the camera to the cinematic placement.
    auto& gameplay = escena.createObject("posicionGameplay");
    gameplay.transform().position = camara.worldPosition();
    gameplay.transform().rotation = camara.worldRotation();
    auto& cinematica = escena.createObject("posicionCinematica");
    cinematica.transform().position = c.posicion;
    cinematica.transform().rotation = glm::quatLookAt(glm::normalize(c.mirarA - c.posicion), vec3(0, 1, 0));

    ConstructorUI ui(escena, c.textos);
    // The canvas is made before the cinematic object hides it, so the interface subsystem exists.
    auto& raiz = ui.canvas("CinematicaInicial");
    raiz.getComponent<rt::Canvas>()->sortingOrder = 2;  // over the home menu and the shop
    // The animator sits on the same object as the controller, which looks for it there in start().
    raiz.addComponent<rt::Animator>(rt::AnimatorDef{c.animacion});
    auto& cine = raiz.addComponent<ControladorCinematicaInicial>();
    cine.menuPrincipal = &menu;
    cine.objectCamara = &camara;
    cine.posicionCinematica = &cinematica;
    cine.posicionGameplay = &gameplay;

    // A tap anywhere starts: the button fills the screen and draws nothing.
    auto& boton = raiz.addChild("BotonPressStart");
    boton.addComponent<rt::RectUI>(ConstructorUI::lleno());
    boton.addComponent<rt::Image>().color = vec4(0.0f);
    // The listener holds the controller by reference, so the button must not outlive it; being a
    // child of the controller's object ties the two together.
    boton.addComponent<rt::Button>().addListener([&cine] { cine.BotonPressStart(); });
    cine.botonPressStart = &boton;

    // Shared by the title and the ornaments around it, so that changing it moves them together.
    // Their own offsets are measured from this point.
    const vec2 alto{0.5f, 0.67f};
    struct Destello {
        vec2 pos;
        float tam;
        const char* forma;
        vec4 color;
    } destellos[] = {
        {{-560, 120}, 110, "estrella", {1.0f, 0.86f, 0.30f, 1}},
        {{585, 150}, 90, "corazon", {1.0f, 0.50f, 0.70f, 1}},
        {{-470, -110}, 70, "corazon", {0.60f, 0.80f, 1.0f, 1}},
        {{520, -95}, 80, "estrella", {0.65f, 0.90f, 0.50f, 1}},
    };
    // The objects are named from 1, Destello1 to Destello4, while the table is indexed from 0.
    for (std::size_t i = 0; i < std::size(destellos); ++i) {
        const auto& d = destellos[i];
        adorno(ui, raiz, "Destello" + std::to_string(i + 1), ConstructorUI::en(alto, d.pos, {d.tam, d.tam}), d.color,
               d.forma)
            .gameObject()
            .addComponent<PoseAnimadaUI>();
    }

    // The title: a plum shadow, a white outline and the coloured letters, bobbing as one.
    auto& titulo = ui.panel(raiz, "Titulo", ConstructorUI::en(alto, {0, 0}, {1500, 460}));
    titulo.addComponent<PoseAnimadaUI>();
    const float letra = 270.0f;
    // The shadow and the outline use the title without colour tags, so each shows in the single
    // colour it is given. The bold tag matches the one in letrasDeColores(); without it the
    // letters would differ in width and the layers would not line up.
    const std::string simple = "<b>" + c.titulo + "</b>";
    texto(ui, titulo, "TituloSombra", ConstructorUI::en({0.5f, 0.5f}, {12, -18}, {1500, 360}), simple, letra,
          kSombra, true);
    // The outline is eight white copies set 45 degrees apart on a circle of radius 9: k = 0 is
    // moved by (9, 0), k = 1 by about (6.4, 6.4) and k = 2 by (0, 9). They are made after the
    // shadow and before the coloured letters, from back to front.
    for (int k = 0; k < 8; ++k) {
        const float a = static_cast<float>(k) * 3.14159265f / 4.0f;
        texto(ui, titulo, "TituloBorde" + std::to_string(k),
              ConstructorUI::en({0.5f, 0.5f}, {9.0f * std::cos(a), 9.0f * std::sin(a)}, {1500, 360}), simple, letra,
              kBlanco, true);
    }
    texto(ui, titulo, "TituloTexto", ConstructorUI::en({0.5f, 0.5f}, {0, 0}, {1500, 360}),
          letrasDeColores(c.titulo), letra, kBlanco, true);
    // Uses the same text key as the caption after it, so the shadow shows the same words. It is
    // offset from the caption by (4, -6).
    ui.rotulo(titulo, "subtituloSombra", ConstructorUI::en({0.5f, 0.5f}, {4, -206}, {1500, 90}),
              "subtituloCinematica", 60, kSombra);
    ui.rotulo(titulo, "subtituloCinematica", ConstructorUI::en({0.5f, 0.5f}, {0, -200}, {1500, 90}),
              "subtituloCinematica", 60, kBlanco);

    // The blinking caption on a soft pill, readable over sky and grass alike.
    auto& caption = ui.panel(raiz, "textPressStart", ConstructorUI::en({0.5f, 0.17f}, {0, 0}, {760, 120}));
    adorno(ui, caption, "fondoPressStart", ConstructorUI::lleno(), kFondoCaption, "barra");
    ui.rotulo(caption, "Texto", ConstructorUI::lleno(), "textPressStart", 64, kBlanco);
    caption.addComponent<PoseAnimadaUI>();
    cine.textPressStart = &caption;

    // Made with no text; the controller's start() fills in the version.
    auto& version = ui.etiqueta(raiz, "textVersion", ConstructorUI::en({1, 0}, {-190, 50}, {340, 60}), "", 32,
                                {1.0f, 1.0f, 1.0f, 0.9f});
    version.align = rt::Text::Align::Right;
    cine.textVersion = &version;

    // Over everything for the first second: a soft curtain with a beating heart.
    auto& telon = ui.panel(raiz, "panelIntroduccion", ConstructorUI::lleno(), kTelon);
    adorno(ui, telon, "corazonIntro", ConstructorUI::en({0.5f, 0.5f}, {0, 0}, {240, 240}), kCorazon, "corazon")
        .gameObject()
        .addComponent<PoseAnimadaUI>();
    // The controller hides this panel itself, kPanelIntroduccion seconds after its start().
    cine.panelIntroduccion = &telon;

    // Nothing of it may start before the choice below: it would take the pet's needs and be hidden.
    raiz.setActive(false);
    // Placed on an object of its own and not under raiz, which has just been switched off and
    // could not run the choice.
    auto& verificar = escena.createObject("VerificarCinematicaInicial").addComponent<VerificarCinematicaInicial>();
    verificar.cinematicaInicial = &raiz;
    verificar.menuPrincipal = &menu;
}

}  // namespace

void construirCinematicaInicial(rt::Scene& escena) {
    auto& log = escena.engine().log();
    rt::SceneObject* menu = escena.find("interfazMenuPrincipal");
    // Thrown outside the try block on purpose: the fallback below also needs the menu, so without
    // one there is nothing to fall back to.
    if (!menu) throw rt::ContentError("home scene: no 'interfazMenuPrincipal' for the opening cinematic");
    rt::SceneObject* camara = escena.findFirstWithTag(rt::Camera::kMainCameraTag);
    try {
        // Unlike a missing menu, a missing camera is caught below and costs only the cinematic.
        if (!camara) throw rt::ContentError("home scene: no main camera for the opening cinematic");
        // leer() finishes before construir() begins, so unreadable content leaves no half-built
        // objects behind.
        construir(escena, leer(escena.engine()), *camara, *menu);
        return;
    } catch (const std::exception& e) {
        log.error(std::string("Cinematica inicial: ") + e.what() + "; the home menu shows at once");
    }
    // Reached only after a failure. The menu is handed over and cinematicaInicial is not assigned,
    // because there is no finished cinematic to offer.
    escena.createObject("VerificarCinematicaInicial").addComponent<VerificarCinematicaInicial>().menuPrincipal =
        menu;
}

}  // namespace zibu
