#pragma once

namespace zibu {
namespace rt {
class Scene;
}  // namespace rt

// The home scene's own part: the persistent controller, the pet state ("Zibu"), the inventory, the
// sound board and the home menus. The pet's behaviour and the shop add theirs on top.
void construirPartePrincipal(rt::Scene& escena);

}  // namespace zibu
