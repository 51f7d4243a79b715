#pragma once
#include <glm/vec3.hpp>

namespace zibu {

namespace rt {
class Scene;
class SceneObject;
}  // namespace rt
class Contenido;

// Minigame 4's small planet and the space round it.
namespace juego4 {

// Collision layers of the scene. The rover's body meets only the ground; its trigger volume (the
// sensor) meets what it picks up or hits, so that each contact comes once; missiles meet the sensor
// and the limits they explode on.
enum Capa : int {
    kCapaRover = 1,
    kCapaSensor,
    kCapaSuelo,
    kCapaObstaculos,
    kCapaBaterias,
    kCapaImpulsos,
    kCapaMisiles,
    kCapaLimites,
    kCapaZibucito
};

// The unit direction from the planet's centre towards a latitude and longitude in degrees
// (longitude 0 is +x, 90 is +z; the north pole is +y).
glm::vec3 direccion(float latitud, float longitud);
// Places an object `altura` from the planet's centre along `dir`, upright on the planet (the
// shortest turn from the world's up to `dir`).
void posar(rt::SceneObject& o, const glm::vec3& dir, float altura);
// n directions spread evenly over the sphere (a golden-angle spiral from pole to pole), each turned
// by `desfase` of a full turn about the vertical.
glm::vec3 espiral(int i, int n, float desfase = 0.0f);

// The planet "Planeta" at the origin from the part "planeta": its ground collider (tagged as a
// limit, as the missiles explode on it), its craters, flowers and haze; the crystal spikes of
// "obstaculos" on it; and the floating crystals of "limites" above it. Returns the planet.
rt::SceneObject& construirPlaneta(rt::Scene& escena, const Contenido& juego);
// The starry sky round it from "cielo", "estrellas" and "planetasLejanos".
void construirEspacio(rt::Scene& escena, const Contenido& juego);

}  // namespace juego4
}  // namespace zibu
