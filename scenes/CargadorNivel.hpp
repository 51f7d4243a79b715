#pragma once
#include <string>

namespace zibu {

namespace rt {
class Engine;
}

// Every ordinary change of scene: remembers the destination and goes through the transition scene.
class CargadorNivel {
  public:
    // Survives scene changes: the last requested destination.
    static inline std::string seleccionNivel;

    static void CargarNivel(rt::Engine& engine, const std::string& nombre);
};

}  // namespace zibu
