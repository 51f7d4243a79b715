#pragma once
#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/Opciones.hpp"

namespace zibu::rt {
class Engine;
class Log;
}  // namespace zibu::rt

namespace zibu::app {

// The content files the scenes read, by name.
const std::vector<std::string>& archivosContenido();
// Why the game cannot start from this content folder (a file missing, unreadable or not JSON);
// empty when every file is there and readable.
std::string problemaContenido(const std::filesystem::path& carpeta);

// Registers every scene of the game.
void registrarEscenas(rt::Engine& engine);

class Escritorio;
class Reproductor;

// The game's loop, a turn at a time (tests drive it with their own clock).
class Bucle {
  public:
    using Reloj = std::function<double()>;  // seconds, steady
    Bucle(const Opciones& opciones, rt::Engine& engine, Escritorio* escritorio, Reproductor* guion,
          Reloj reloj = {});
    // Window events, then a frame, unless the window is in the background: then it only waits
    // for events, and the game's clocks stand still. False when the run is over.
    bool paso(const std::atomic<bool>* parar = nullptr);

  private:
    const Opciones& o_;
    rt::Engine& engine_;
    Escritorio* escritorio_;
    Reproductor* guion_;
    Reloj reloj_;
    double anterior_ = 0.0;
};

// Runs the game as the command line says; returns the process exit code. `parar` ends the loop
// from outside (a signal).
int ejecutar(const Opciones& opciones, rt::Log& log, const std::atomic<bool>* parar = nullptr);

}  // namespace zibu::app
