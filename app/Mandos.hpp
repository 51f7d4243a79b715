#pragma once
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "platform/runtime/Engine.hpp"

namespace zibu {
class ControladorMenuJuego;
}

namespace zibu::app {

// The game from the keyboard and game controllers, on top of the interface's focus navigation:
// Escape (pad B) uses the open panel's own close control, or goes back one step where a screen
// has a way back; in a minigame's play the keys and pad act as a finger on the screen would, so
// every rule stays the touch rule:
//   minigame 1: Space, Up, Enter or pad A taps (the star jumps);
//   minigame 2: the arrows (pad cross or stick) slide the ship as a sideways drag, Space (A)
//               holds the finger down to fire;
//   minigame 3: Space (A) presses (the first launches the bubble), the arrows drag the float;
//   minigame 4: Left or Right held is a press held on that half of the screen.
class Mandos : public rt::Subsystem {
  public:
    explicit Mandos(rt::Engine& engine);

    // The controls Escape tries, first reachable one wins: inner panels before outer ones.
    static const std::vector<std::string>& controlesAtras();
    // Pixels per second a held arrow drags the virtual finger, as a fraction of the screen width.
    static constexpr float kArrastrePorSegundo = 0.8f;

  private:
    void actualizar();
    void atras();
    void jugar(const ControladorMenuJuego& juego);
    void dedo(bool abajo, glm::vec2 donde);

    rt::Engine& engine_;
    ControladorMenuJuego* juego_ = nullptr;
    bool buscado_ = false;    // juego_ is this scene's (or it has none)
    bool dedoAbajo_ = false;  // the virtual finger is on the screen
    glm::vec2 dedoEn_{0.0f};
    int lado_ = 0;  // minigame 4: the half held, -1 left, 1 right
};

// Keys, pads and focus navigation for this engine (desktop and headless alike, so scripts can use them).
void conectarMandos(rt::Engine& engine);

}  // namespace zibu::app
