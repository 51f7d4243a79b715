#pragma once

namespace zibu {
namespace rt {
class Engine;
class Scene;
}  // namespace rt

// The persistent controller, placed in every scene so that any first scene has it.
void agregarControladorGeneral(rt::Scene& escena);
// Registers the intro scene and the transition scene.
void registrarEscenasInicio(rt::Engine& engine);

}  // namespace zibu
