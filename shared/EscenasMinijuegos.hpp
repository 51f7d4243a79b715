#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/Engine.hpp"
#include "platform/services/XdgDirs.hpp"

namespace zibu {

// When a minigame's preview is taken, in frames of 1/60 s after it was started: at `minimo`, or,
// with `obstaculoEnVista`, at the first frame after it where something the player must dodge is in
// the camera's view (at `maximo` at the latest). With `flotar` the player hops whenever it sinks
// below where it began, so it stays in the picture; else it hops now and then.
struct MomentoVista {
    int minimo = 45;
    int maximo = 45;
    bool obstaculoEnVista = false;
    bool flotar = false;
};

// Makes the minigame previews missing from the cache folder in a process of its own, so that their
// minigames' engines and drawing never add to the game's memory. The game reads each picture back
// from the cache once it is there.
class HacedorVistas {
  public:
    enum class Estado { Libre, Trabajando, Hecho, Fallido };
    virtual ~HacedorVistas() = default;
    // Starts on minigames `pedidas` (number, cache key) into `carpeta`; false, with why, when it cannot.
    virtual bool empezar(const std::filesystem::path& carpeta,
                         const std::vector<std::pair<int, std::uint64_t>>& pedidas, std::string& error) = 0;
    virtual Estado estado() = 0;
    virtual std::string motivo() const = 0;  // how it ended
};

// The minigames' scene builders, entry 0 for minigame 1: what the home scene's minigame panel draws
// its previews from. The app, which knows both, fills it in; without it the panel keeps its drawn
// pictures.
class EscenasMinijuegos : public rt::Subsystem {
  public:
    explicit EscenasMinijuegos(rt::Engine&) {
        if (auto x = rt::xdgVariable("XDG_CACHE_HOME"))
            carpetaCache = *x / "zibu";
        else
            carpetaCache = rt::homeFolder() / ".cache" / "zibu";
    }
    std::vector<rt::SceneBuilder> constructores;
    // Minigame 1 reads as a game once its towers have come in; the others from their first moment.
    std::vector<MomentoVista> momentos{{45, 360, true, true}};
    // Where made previews are kept between starts; empty keeps none.
    std::filesystem::path carpetaCache;
    // Null: the previews are made in the game's process, a few frames of them at a time.
    std::shared_ptr<HacedorVistas> hacedor;
};

}  // namespace zibu
