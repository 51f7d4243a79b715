#pragma once

namespace zibu {

namespace rt {
class Engine;
class Scene;
}  // namespace rt

// Minigame 1's scene: the minigame's common parts, the camera, the star with its trail and burst, the
// obstacles and buildings with their spawners, the scrolling floor, the limits and the sky, from
// content/juego1.json.
void construirEscenaJuego1(rt::Scene& escena);
void registrarEscenaJuego1(rt::Engine& engine);

}  // namespace zibu
