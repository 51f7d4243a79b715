#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/render/Material.hpp"

namespace zibu {
namespace rt {
class SceneObject;
}

// The two materials a skin dresses the pet with.
struct PielZibu {
    rt::Material cuerpo;  // antennas and body
    rt::Material rostro;  // face
};

// The parts of a built pet model that the appearance and the shop preview switch.
struct PartesZibu {
    rt::SceneObject* modelo = nullptr;
    rt::SceneObject* antenas = nullptr;  // both antennas, shown or hidden together
    rt::SceneObject* cuerpo = nullptr;
    rt::SceneObject* rostro = nullptr;
    rt::SceneObject* cabeza = nullptr;  // where slot-1 accessories sit (top of the head)
    rt::SceneObject* cara = nullptr;    // where slot-2 accessories sit (over the eyes)
    rt::SceneObject* torso = nullptr;   // where slot-3 accessories sit (neck and back)
};

// Builds the pet's model under `raiz`: "Modelo" with "Cuerpo", its face "Cara" (eyes, brows, mouth,
// cheeks), "Antenas" with "AntenaIzq" and "AntenaDer", arms and feet, by the names the animator's
// clips drive. The body stands on the origin, about 1.8 units tall.
PartesZibu construirModeloZibu(rt::SceneObject& raiz, const PielZibu& piel);
// Dresses a built model in a skin: antennas and body take `cuerpo`, the face `rostro`.
void vestirModeloZibu(const PartesZibu& partes, const PielZibu& piel);
// Paints every mesh under `parte` (the part itself included) with a material.
void pintar(rt::SceneObject& parte, const rt::Material& material);

// Builds meshes under `padre` from a list of parts, each
//   {"name": n, "shape": "sphere"|"ellipsoid"|"box"|"roundedBox"|"cylinder"|"cone"|"capsule"|"torus"|"plane",
//    "size": [x, y, z], "radius": r, "taper": t, "pos": [x, y, z], "rot": [x, y, z] (degrees),
//    "color": "#rrggbb", "pattern": p, "alpha": a, "gloss": g}
// and returns how many were made. A bad part throws rt::ContentError naming `contexto`.
int construirPiezas(rt::SceneObject& padre, const nlohmann::json& piezas, const std::string& contexto);

// A material from a colour "#rrggbb" and an optional pattern picture.
rt::Material materialDe(const std::string& color, const std::string& patron = "", float brillo = 0.25f);

}  // namespace zibu
