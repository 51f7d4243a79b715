#pragma once

namespace zibu {
namespace rt {
class Scene;
}

// The opening cinematic of the home scene and its once-a-run choice: the title over the garden, its
// captions, the press-start button, the intro panel and the two camera placements, read from
// content/cinematica.json and content/animador_titulo.json. Built after the camera and the home
// menu exist. Content that cannot be read is logged and the home menu shows at once.
void construirCinematicaInicial(rt::Scene& escena);

}  // namespace zibu
