#pragma once

namespace zibu {
namespace rt {
class Scene;
}

// The shop's part of the home scene, on top of the home and pet parts: the calendar, the pet's
// appearance (its worn skin and accessories), the shop panel's sections, buttons and texts, and the
// turning preview pet with the foods beside the item lists. Its content is content/catalogo.json,
// content/textos_tienda.json and the food looks of content/modelos_principal.json.
void construirTienda(rt::Scene& escena);

}  // namespace zibu
