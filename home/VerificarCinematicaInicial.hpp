#pragma once
#include "platform/runtime/Component.hpp"
#include "platform/runtime/Engine.hpp"

namespace zibu {

namespace rt {
class SceneObject;
}

// Whether this run still owes the player the opening cinematic: one per engine (a run of the game),
// kept across scene changes and never saved.
class CinematicaDeLaPartida : public rt::Subsystem {
  public:
    explicit CinematicaDeLaPartida(rt::Engine&) {}
    bool cinematica = true;  // true when the run starts, false after its first arrival home
};

// Chooses, when the home scene starts, between the opening cinematic (first arrival of the run)
// and the home menu (every later arrival).
class VerificarCinematicaInicial : public rt::ComponentOf<VerificarCinematicaInicial> {
  public:
    ZIBU_COMPONENT(VerificarCinematicaInicial)

    rt::SceneObject* cinematicaInicial = nullptr;
    rt::SceneObject* menuPrincipal = nullptr;

    void start() override;
};

}  // namespace zibu
