#pragma once

namespace zibu {
namespace rt {
class Scene;
}

// The home scene's surroundings: the sky, the warm sun, and a small garden around the pet (lawn,
// path, trees, bushes, flowers, a fence and the pet's little house).
void construirEscenario(rt::Scene& escena);

}  // namespace zibu
