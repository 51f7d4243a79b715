#pragma once
#include <string>
#include <vector>

#include "minigames/common/Contenido.hpp"
#include "minigames/common/ControladorMenuJuego.hpp"

namespace zibu {

namespace rt {
class Scene;
class SceneObject;
}  // namespace rt
class ControladorGeneradorZiridezod;
class ControladorSonidoMenuJuego;
class ConstructorUI;

// What every minigame scene has, made by construirMinijuego; the minigame adds its own world.
struct PartesMinijuego {
    ControladorMenuJuego* controlador = nullptr;
    ControladorSonidoMenuJuego* sonido = nullptr;
    ControladorGeneradorZiridezod* generador = nullptr;
    rt::SceneObject* zibucito = nullptr;  // the collectible
    rt::SceneObject* tutorial = nullptr;  // this minigame's tutorial panel, on the start screen
    rt::SceneObject* canvas = nullptr;
};

// The minigame's captions from content/textos_juegos.json; a missing one shows its key, with a log line.
nlohmann::json textosJuegos(rt::Engine& engine, const std::vector<std::string>& claves);

// Builds the parts every minigame scene holds: the persistent controller, the pet state "Zibu"
// (player.zibu, or a new game's values), the sound board with its channels and the clips of
// content/sonidos_juegos.json, the volumes, the controller with the start screen (title, the
// tutorial `claveTutorial`, start, options and home), the options menu, the in-play score, the
// game-over screen "MenuGameOver", and the collectible spawner and collectible with the settings
// in `zibucito`.
PartesMinijuego construirMinijuego(rt::Scene& escena, int mapaJuego,
                                   const ControladorMenuJuego::Niveles& niveles,
                                   const std::string& claveTitulo, const std::string& claveTutorial,
                                   const Contenido& zibucito);

}  // namespace zibu
