#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/desktop/ChildProcess.hpp"
#include "platform/render/Miniaturas.hpp"
#include "shared/EscenasMinijuegos.hpp"

namespace zibu::rt {
class Log;
}

namespace zibu::app {

struct Opciones;

// The minigame previews made by a process of the game's own binary (`programa --make-previews`),
// offscreen and on a scratch data folder, so that the memory of their minigames' engines and
// drawing goes back to the system whole when it ends. Stopped if the game ends first.
class VistasEnProceso : public HacedorVistas {
  public:
    VistasEnProceso(std::filesystem::path programa, std::filesystem::path contenido);
    bool empezar(const std::filesystem::path& carpeta,
                 const std::vector<std::pair<int, std::uint64_t>>& pedidas, std::string& error) override;
    Estado estado() override;
    std::string motivo() const override { return proceso_.why(); }

  private:
    std::filesystem::path programa_, contenido_;
    rt::ChildProcess proceso_;
};

// The helper process's whole run (--make-previews): 0 when every preview asked for was kept.
int hacerVistas(const Opciones& opciones, rt::Log& log);

// The shop's item pictures made the same way (`programa --make-pictures`): the home scene is built
// there as here, and each picture it asks for is drawn and kept in the cache folder, where the game
// reads it back.
class MiniaturasEnProceso : public rt::HacedorMiniaturas {
  public:
    MiniaturasEnProceso(std::filesystem::path programa, std::filesystem::path contenido);
    bool empezar(const std::filesystem::path& carpeta, std::uint64_t clave, std::string& error) override;
    Estado estado() override;
    std::string motivo() const override { return proceso_.why(); }

  private:
    std::filesystem::path programa_, contenido_;
    rt::ChildProcess proceso_;
};

// That process's whole run (--make-pictures): 0 when every picture asked for was kept.
int hacerMiniaturas(const Opciones& opciones, rt::Log& log);

}  // namespace zibu::app
