#pragma once

namespace zibu {

namespace rt {
class Engine;
class Scene;
}  // namespace rt

// Minigame 3's scene: the minigame's common parts, the camera rig, the bouncy walls, the thorny
// floor, the float with its rolling ring, the ball drawn as a bubble with its burst, the balloon
// spawner with its spots and pooled template, the collectible's marker and the party sky, from
// content/juego3.json.
void construirEscenaJuego3(rt::Scene& escena);
void registrarEscenaJuego3(rt::Engine& engine);

}  // namespace zibu
