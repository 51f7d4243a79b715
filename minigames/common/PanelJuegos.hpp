#pragma once

namespace zibu {

namespace rt {
class Scene;
}

// Fills the home scene's minigame panel "interfazMenuJuegos" (made by the home interface): one button
// per minigame, the selection marker, the previews, the chosen minigame's records and the play
// button, bound to ControladorUIJuegos and InfoZibuJuegos. Captions come from
// content/textos_juegos.json, the buttons' events from content/panel_juegos.json.
void construirPanelJuegos(rt::Scene& escena);

}  // namespace zibu
