#pragma once

namespace zibu {
namespace rt {
class Scene;
}

inline constexpr const char* kMascota = "Zibu";

// The pet's part of the home scene, on top of the home part: the camera, the pet's model parts,
// its collider, animator, behaviour components, thought bubbles and effects, and the food menu with
// its draggable food models ("Alimento_" and the food index).
void construirMascota(rt::Scene& escena);

}  // namespace zibu
