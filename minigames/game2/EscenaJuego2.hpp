#pragma once

namespace zibu {

namespace rt {
class Engine;
class Scene;
}  // namespace rt

// Minigame 2's scene: the minigame's common parts, the camera rig, the ship with its shots and wreck,
// the asteroid spawner and its carrier template, the collectible's carrier, the enemy ships, the
// limits of the field and the starry sky, from content/juego2.json.
void construirEscenaJuego2(rt::Scene& escena);
void registrarEscenaJuego2(rt::Engine& engine);

}  // namespace zibu
