#pragma once
#include "platform/runtime/Component.hpp"

namespace zibu {

class ControladorMenuJuego;
class ControladorPlayerJuego4;

// A wheel of the rover: rolls about its own x axis with the rover's drive while the game is played
// (about 467 degrees a second at the normal drive, twice that during a boost).
class ControladorRuedas : public rt::ComponentOf<ControladorRuedas> {
  public:
    ZIBU_COMPONENT(ControladorRuedas)
    static constexpr float kDivisor = 1.5f;  // degrees per second are the drive over this

    ControladorPlayerJuego4* controladorPlayerJuego4 = nullptr;
    ControladorMenuJuego* controladorMenuJuego = nullptr;

    void start() override;
    void update() override;
};

}  // namespace zibu
