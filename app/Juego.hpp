#pragma once
#include <atomic>

#include "app/Opciones.hpp"

namespace zibu::rt {
class Engine;
class Log;
}  // namespace zibu::rt

namespace zibu::app {

// Registers every scene of the game.
void registrarEscenas(rt::Engine& engine);

// Runs the game as the command line says; returns the process exit code. `parar` ends the loop
// from outside (a signal).
int ejecutar(const Opciones& opciones, rt::Log& log, const std::atomic<bool>* parar = nullptr);

}  // namespace zibu::app
