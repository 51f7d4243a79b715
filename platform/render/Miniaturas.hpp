#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/Pictures.hpp"
#include "platform/runtime/Engine.hpp"

namespace zibu::rt {

class Scene;

// How a small picture is drawn from its models.
struct EncuadreMiniatura {
    // Framed on the models' bounds, looked at from this direction (towards them), or from the
    // studio scene's main camera (a scene's preview: its sky behind it).
    bool camaraDeEscena = false;
    glm::vec3 desde{0.35f, 0.3f, 1.0f};
    float relleno = 0.95f;      // share of the picture's side the models fill
    glm::vec4 fondo{0.0f};      // background, straight alpha; clear by default
    float campoVision = 30.0f;  // degrees, when framed on the bounds
    float radioEsquina = 0.0f;  // rounded corners, in the picture's pixels
    int superMuestreo = 2;      // drawn at 2x and averaged down (smooth edges), or 1 (big pictures)
};

// One picture to make: `construir` fills a scene of its own (never started: its objects are only
// looked at) with the models, a light and a sky to light them by. Made again on a new GL context.
struct PedidoMiniatura {
    std::string id;               // cache key; also what the picture is called: nombreMiniatura(id)
    int ancho = 128, alto = 128;  // 8..1024
    std::function<void(Scene&)> construir;
    EncuadreMiniatura encuadre;
};

// The drawing backend's side: draws a built studio scene, and hands a made picture to the
// interface's pictures under a name.
class PintorMiniaturas {
  public:
    virtual ~PintorMiniaturas() = default;
    virtual std::optional<Picture> pintar(const Scene& estudio, const PedidoMiniatura& pedido) = 0;
    virtual void mostrar(const std::string& nombre, const Picture& picture) = 0;
    // The same, for a picture that `releer` gives again (from its cache file): a painter may let
    // what it holds of it go while it is not drawn, and read it back when it is.
    virtual void mostrarReleible(const std::string& nombre, const Picture& picture,
                                 std::function<std::optional<Picture>()> releer) {
        (void)releer;
        mostrar(nombre, picture);
    }
    // The picture shown under that name is no longer wanted: what it holds may go.
    virtual void olvidar(const std::string& nombre) { (void)nombre; }
    // The end of a round of requests: what was made for drawing them may go.
    virtual void terminar() {}
    // Nothing more is waiting: what was kept from round to round (the programs) may go too.
    virtual void acabar() {}
};

// Makes the pictures missing from a cache folder elsewhere (a process of its own), so that what
// drawing them takes never adds to the game's memory; they are read back from the folder as they
// come.
class HacedorMiniaturas {
  public:
    enum class Estado { Libre, Trabajando, Hecho, Fallido };
    virtual ~HacedorMiniaturas() = default;
    // Starts making the pictures the game asks for into `carpeta`, under the cache key `clave`;
    // false, with why, when it cannot.
    virtual bool empezar(const std::filesystem::path& carpeta, std::uint64_t clave, std::string& error) = 0;
    virtual Estado estado() = 0;
    virtual std::string motivo() const = 0;  // how it ended
};

// The name an interface image shows the picture of `id` by.
std::string nombreMiniatura(const std::string& id);

// Hands the memory freed by big one-off work (a round of pictures, a preview's whole engine) back
// to the system: the C library would keep it for the process, where it only swells the footprint.
void devolverMemoriaLibre();

// Small pictures of models (shop items, scene previews) drawn once offscreen, kept by id. Requests
// are served between frames (after the every-frame hooks) while a painter is connected, a few at a
// time; without one (headless) nothing is made and asking costs nothing.
// A picture that can be read back (from a cache file) keeps no pixels once the painter has it, and
// when a scene change comes without it having been asked for (pedir, poner, usar) since the change
// before, the painter lets it go too; asking for it again reads it back.
class Miniaturas : public Subsystem {
  public:
    explicit Miniaturas(Engine& engine);

    // A new painter (a new GL context): every picture asked for is made again for it; one put is
    // shown to it again. Null disconnects.
    void conectar(std::shared_ptr<PintorMiniaturas> pintor);
    bool disponible() const { return pintor_ != nullptr; }

    // Asks for a picture; a request for an id already asked for only marks it wanted (and reads it
    // back, before the next frame is drawn, if it was let go). A bad size is logged.
    void pedir(PedidoMiniatura pedido);
    bool pedido(const std::string& id) const { return pedidos_.count(id) != 0; }
    // The picture is made and can be shown by nombreMiniatura(id) now.
    bool hecha(const std::string& id) const;
    // Its pixels, kept or read back, while it is made (or was, and was let go); nothing otherwise.
    std::optional<Picture> miniatura(const std::string& id) const;
    // Marks a picture wanted by the scene now running; one let go is read back at once (or made
    // again between frames if its file is gone). Whether it can be shown now.
    bool usar(const std::string& id);
    // Changes whenever a picture is made: what shows them can tell when to look again.
    std::uint64_t version() const { return version_; }
    // Makes what is waiting now (tests; the frame hook does it within a time budget).
    void servirTodo();

    // A picture made elsewhere (a scene's preview, or one read back from a cache) kept under `id`
    // and shown as nombreMiniatura(id), replacing what was there. With `releer` (its pixels again,
    // say from the file it was kept in) its pixels are not kept once shown, and it may be let go.
    using Lector = std::function<std::optional<Picture>()>;
    void poner(const std::string& id, Picture picture, Lector releer = {});
    // Draws a live scene (one run elsewhere) now, as `pedido` frames it; nothing without a painter
    // or when it cannot be drawn (logged).
    std::optional<Picture> pintar(const Scene& escena, const PedidoMiniatura& pedido);

    // Keeps the pictures asked for in `carpeta` between starts, under `clave` (by default this
    // program's and the engine's content's): one kept there is read back instead of drawn, and a
    // damaged or stale one is logged and made again. Empty keeps none.
    void guardarEn(std::filesystem::path carpeta, std::optional<std::uint64_t> clave = std::nullopt);
    // With a cache: what is not in it is left to `hacedor` and read back as it comes; what it did
    // not make when it ends is made here. Null makes everything here.
    void hacerFuera(std::shared_ptr<HacedorMiniaturas> hacedor) { hacedor_ = std::move(hacedor); }

    // The cache's file of a picture, and its format.
    static std::filesystem::path archivoCache(const std::filesystem::path& carpeta, const std::string& id);
    // The program's and the content's part of every key.
    static std::uint64_t claveBase(const std::filesystem::path& contenido);
    // A picture's key: `base`, and how it is asked for.
    static std::uint64_t claveCache(std::uint64_t base, const PedidoMiniatura& pedido);
    static std::vector<std::uint8_t> bytesCache(const Picture& picture, std::uint64_t clave);
    // The picture, if the file holds one for `clave` of that size whole; why not in `motivo` (empty
    // when it is missing).
    static std::optional<Picture> leerCache(const std::filesystem::path& archivo, std::uint64_t clave,
                                            int ancho, int alto, std::string& motivo);

  private:
    void servir(double presupuestoSegundos);
    std::uint64_t base();
    // Reads back what the maker has made by now; once it has ended, what it did not make is made here.
    void mirarHacedor();
    // At a scene change: what was not asked for since the one before goes.
    void soltarSinUso();
    Engine& engine_;
    std::shared_ptr<PintorMiniaturas> pintor_;
    struct Entrada {
        PedidoMiniatura pedido;
        std::optional<Picture> pixeles;  // kept only while it cannot be read back, or not shown
        bool pendiente = true;
        bool fallida = false;
        bool buscada = false;  // looked for in the cache
        bool fuera = false;    // left to the maker
        bool lista = false;    // made, and shown if there is a painter
        bool soltada = false;  // made, then let go: read back when asked for
        bool usada = true;     // asked for since the last scene change
        Lector releer;         // its pixels again
    };
    // Hands a made picture to the painter; keeps its pixels only if they cannot be read back.
    void mostrar(const std::string& id, Entrada& e, Picture picture);
    Lector lectorCache(const Entrada& e);
    bool guardar(const std::string& id, const Entrada& e, const Picture& picture);
    std::map<std::string, Entrada> pedidos_;
    std::vector<std::string> cola_;  // ids waiting, in the order asked
    std::uint64_t version_ = 0;
    std::filesystem::path carpeta_;
    std::optional<std::uint64_t> base_;
    std::shared_ptr<HacedorMiniaturas> hacedor_;
    double miradaHacedor_ = -1.0;
};

}  // namespace zibu::rt
