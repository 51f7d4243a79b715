#include "scenes/EscenasInicio.hpp"

#include "core/ControladorChZibu.hpp"
#include "core/NombresEscenas.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Sky.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/ui/UISystem.hpp"
#include "scenes/CargadorNivel.hpp"
#include "scenes/ControladorEscenaTransicion.hpp"
#include "scenes/ControladorGeneral.hpp"
#include "scenes/ControladorIntro.hpp"
#include "scenes/RotuloIntro.hpp"

namespace zibu {

void agregarControladorGeneral(rt::Scene& escena) {
    escena.createObject("ControladorGeneral").addComponent<ControladorGeneral>();
}

namespace {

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

void construirIntro(rt::Scene& escena) {
    agregarControladorGeneral(escena);
    fondo(escena);
    auto& intro = escena.createObject("ControladorIntro").addComponent<ControladorIntro>();
    intro.seleccionIdioma = ControladorChZibu::IdiomaDelSistema();

    // Until the account sign-in arrives, the intro offers the way in: skipping goes home at once.
    escena.engine().subsystem<rt::UISystem>();
    auto& canvas = escena.createObject("Canvas");
    canvas.addComponent<rt::Canvas>();
    rotulo(canvas, "titulo", en({0.5f, 0.62f}, {0, 0}, {1400, 260}), {"Zibu", "Zibu"}, 200,
           {1.0f, 1.0f, 1.0f, 1.0f});
    rotulo(canvas, "subtitulo", en({0.5f, 0.62f}, {0, -170}, {1400, 90}),
           {"¡Tu pequeño amigo te espera!", "Your little friend is waiting!"}, 52,
           {0.35f, 0.25f, 0.45f, 1.0f});
    auto& boton = canvas.addChild("activarAutentificador");
    boton.addComponent<rt::RectUI>(en({0.5f, 0.3f}, {0, 0}, {520, 170}));
    auto& img = boton.addComponent<rt::Image>();
    img.sprite = "boton";
    img.color = {0.98f, 0.72f, 0.36f, 1.0f};
    boton.addComponent<rt::Button>().addListener([&intro] { intro.activarAutentificador(); });
    rotulo(boton, "Texto", rt::RectUI::stretch(), {"Jugar", "Play"}, 64, {0.22f, 0.16f, 0.28f, 1.0f});
}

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

void registrarEscenasInicio(rt::Engine& engine) {
    engine.registerScene(kEscenaIntro, construirIntro);
    engine.registerScene(kEscenaTransicion, construirTransicion);
}

}  // namespace zibu
