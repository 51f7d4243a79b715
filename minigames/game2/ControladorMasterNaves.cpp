/*
 * Watches the local score on every frame and shows the enemy ships as it reaches their thresholds;
 * nothing here hides them again.
 */
#include "minigames/game2/ControladorMasterNaves.hpp"

#include "minigames/common/ControladorMenuJuego.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu {

void ControladorMasterNaves::start() {
    controladorMenuJuego = scene().findFirst<ControladorMenuJuego>();
    if (!controladorMenuJuego)
        engine().log().error("ControladorMasterNaves: the scene has no ControladorMenuJuego");
}

void ControladorMasterNaves::update() {
    if (!controladorMenuJuego) return;
    const int s = controladorMenuJuego->PuntajeLocal();
    // With the scene's default thresholds 5, 15, 30, 50, 75, 100, a score of 20 shows ship 1 and a
    // score of 50 shows ship 2.
    const auto& n = controladorMenuJuego->nivelesPuntaje;
    // Showing a ship already shown changes nothing: with rising thresholds ship 2 joins ship 1.
    if (s >= n[3]) {
        if (naveEnemiga2) naveEnemiga2->setActive(true);
    } else if (s >= n[1]) {
        if (naveEnemiga1) naveEnemiga1->setActive(true);
    }
}

}  // namespace zibu
