#pragma once
#include <nlohmann/json_fwd.hpp>

namespace zibu {
namespace rt {
class Scene;
}

// The home scene's sound board with its four channels and the mixer's four groups.
void construirSonidoPrincipal(rt::Scene& escena, const nlohmann::json& sonidos);
// The home scene's interface: every panel, tab, button, label, bar and slider of the home menu,
// the info panel, the resurrection panel and the volumes, bound to their components.
void construirInterfazPrincipal(rt::Scene& escena, const nlohmann::json& textos);

}  // namespace zibu
