#pragma once

namespace zibu {

namespace rt {
class Engine;
class Scene;
}  // namespace rt

// Minigame 4's scene: the minigame's common parts, the small planet with its crystal spikes and
// floating crystals, the rover with its wheels, driver, exhaust, explosion and chase camera, the fuel
// gauge, the boost pads, the fuel cell spawner with its places and pooled template, the missile base
// with its cannon and pooled missile, the collectible's markers and the starry sky, from
// content/juego4.json.
void construirEscenaJuego4(rt::Scene& escena);
void registrarEscenaJuego4(rt::Engine& engine);

}  // namespace zibu
