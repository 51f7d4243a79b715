#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/Pictures.hpp"
#include "platform/runtime/Component.hpp"
#include "shared/EscenasMinijuegos.hpp"

namespace zibu {

namespace rt {
struct Image;
class SceneObject;
}  // namespace rt

// Scene glue: each minigame's preview in the minigame panel ("previewJuegos1"...) shows a picture
// of the minigame's own scene, drawn once from its camera, in place of the drawn picture; until it
// is made (and headless, where none is) the drawn one stays.
// A picture is read back from the cache folder when one made by this build from this content is
// there. Else, once home has been running for a moment, the minigame is built and run in an engine of
// its own, one minigame at a time and a few of its frames per home frame, and drawn when its moment
// comes; the picture is then kept in the cache. With a maker of its own (EscenasMinijuegos::hacedor)
// that is done in another process and the pictures are read back from the cache as they come.
class VistasPanelJuegos : public rt::ComponentOf<VistasPanelJuegos> {
  public:
    ZIBU_COMPONENT(VistasPanelJuegos)
    VistasPanelJuegos();
    ~VistasPanelJuegos() override;

    static constexpr int kAncho = 480, kAlto = 328;  // the panel's shape
    static constexpr double kEspera = 1.5;           // seconds of home before the first is made
    static constexpr double kPresupuesto = 0.004;    // seconds of a minigame's frames per home frame

    struct Taller;
    struct Vista {
        std::string id;
        int numero = 0;  // the minigame's, from 1
        rt::SceneObject* panel = nullptr;
        rt::Image* imagen = nullptr;
        rt::SceneBuilder construir;
        MomentoVista momento;
        bool buscada = false;  // looked for in the cache
        bool hecha = false;    // made or read back (or given up on)
        bool puesta = false;   // shown in the panel
    };
    std::vector<Vista> vistas;

    void start() override;
    void update() override;

    // The cache file of minigame `numero`'s preview, and its key: this build, this content, this size.
    static std::filesystem::path archivoCache(const std::filesystem::path& carpeta, int numero);
    static std::uint64_t claveCache(const std::filesystem::path& contenido, int numero);
    // The cached picture, if the file holds one for `clave` of that size whole; why not in `motivo`
    // (empty when it is missing).
    static std::optional<rt::Picture> leerCache(const std::filesystem::path& archivo, std::uint64_t clave,
                                                int ancho, int alto, std::string& motivo);
    static std::vector<std::uint8_t> bytesCache(const rt::Picture& picture, std::uint64_t clave);
    // Left in the cache folder when the previews' process failed: the next start makes them here.
    static constexpr const char* kMarcaSinProceso = "vistas_sin_proceso";

    // The previews' process's work: makes minigame `numero`'s picture with `engine`'s painter (its
    // EscenasMinijuegos naming the minigames) and keeps it in `carpeta` under `clave`. False, with
    // why, when it could not.
    static bool hacerEnCarpeta(rt::Engine& engine, int numero, std::uint64_t clave,
                               const std::filesystem::path& carpeta, std::string& error);

  private:
    void mostrar();
    bool desdeCache(Vista& v);
    void trabajar(Vista& v);
    void esperarHacedor();
    std::uint64_t clave(int numero);
    // Reads minigame `numero`'s picture back from the cache, for the miniatures to let it go.
    std::function<std::optional<rt::Picture>()> lector(int numero);
    std::map<int, std::uint64_t> claves_;
    std::filesystem::path carpeta_;
    double inicio_ = 0.0;
    std::shared_ptr<Taller> taller_;          // the minigame being run for its picture
    std::shared_ptr<HacedorVistas> hacedor_;  // null: made here
    double miradaHacedor_ = -1.0;
    std::uint64_t visto_ = ~std::uint64_t{0};
};

}  // namespace zibu
