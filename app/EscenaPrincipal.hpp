#pragma once

namespace zibu {
namespace rt {
class Engine;
class Scene;
}  // namespace rt

// The home scene, put together from the parts that each subsystem builds.
void construirEscenaPrincipal(rt::Scene& escena);
void registrarEscenaPrincipal(rt::Engine& engine);

}  // namespace zibu
