#include "scenes/EscenasInicio.hpp"

#include "core/ControladorChZibu.hpp"
#include "platform/runtime/Engine.hpp"
#include "scenes/CargadorNivel.hpp"
#include "scenes/ControladorEscenaTransicion.hpp"
#include "scenes/ControladorGeneral.hpp"
#include "scenes/ControladorIntro.hpp"

namespace zibu {

void agregarControladorGeneral(rt::Scene& escena) {
    escena.createObject("ControladorGeneral").addComponent<ControladorGeneral>();
}

namespace {

void construirIntro(rt::Scene& escena) {
    agregarControladorGeneral(escena);
    auto& intro = escena.createObject("ControladorIntro").addComponent<ControladorIntro>();
    intro.seleccionIdioma = ControladorChZibu::IdiomaDelSistema();
}

void construirTransicion(rt::Scene& escena) {
    agregarControladorGeneral(escena);
    escena.createObject("ControladorEscenaTransicion").addComponent<ControladorEscenaTransicion>();
}

}  // namespace

void registrarEscenasInicio(rt::Engine& engine) {
    engine.registerScene(kEscenaIntro, construirIntro);
    engine.registerScene(CargadorNivel::kEscenaTransicion, construirTransicion);
}

}  // namespace zibu
