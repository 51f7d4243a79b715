#include "home/VistasPanelJuegos.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <unistd.h>

#include "core/Etiquetas.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Miniaturas.hpp"
#include "platform/render/PictureFiles.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/Scene.hpp"
#include "platform/runtime/SceneObject.hpp"
#include "platform/services/Files.hpp"
#include "platform/ui/UISystem.hpp"
#include "platform/ui/Widgets.hpp"

namespace zibu {

namespace fs = std::filesystem;

namespace {

constexpr rt::PictureFileKind kMagia = {'Z', 'B', 'V', 'I', 'S', 'T', 'A', '1'};

// Something the player must dodge, drawn, in the camera's view across the screen's width.
bool obstaculoEnVista(const rt::Scene& s, int ancho) {
    const rt::Camera* cam = rt::Camera::main(s);
    if (!cam) return false;
    bool visto = false;
    for (rt::SceneObject* o : s.findWithTag(etiquetas::kObstaculoPlayer)) {
        if (visto || o->destroyed() || !o->activeInHierarchy()) continue;
        const glm::vec3 p = cam->worldToScreenPoint(o->worldPosition());
        // Well in from the right edge, so it reads as one the player is about to meet.
        visto = p.z > 0.0f && p.x > 0.0f && p.x < 0.72f * static_cast<float>(ancho);
    }
    return visto;
}

// Whole or not at all, as a cache needs: written beside it and renamed over it (without waiting for
// the disk, which a lost cache file does not deserve).
std::optional<std::string> guardar(const fs::path& archivo, const std::vector<std::uint8_t>& bytes) {
    const fs::path temporal = archivo.string() + ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(temporal, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::error_code ec;
            fs::remove(temporal, ec);
            return std::string("it could not be written");
        }
    }
    std::error_code ec;
    fs::rename(temporal, archivo, ec);
    if (ec) fs::remove(temporal, ec);
    return ec ? std::optional<std::string>(ec.message()) : std::nullopt;
}

// How a preview is framed: the minigame's own camera, the panel's size.
rt::PedidoMiniatura pedidoVista(const std::string& id) {
    rt::PedidoMiniatura p;
    p.id = id;
    p.ancho = VistasPanelJuegos::kAncho;
    p.alto = VistasPanelJuegos::kAlto;
    p.encuadre.camaraDeEscena = true;
    p.encuadre.superMuestreo = 1;  // a big picture: smooth enough, and a quarter of the cost
    return p;
}

double segundosDesde(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

// A minigame's scene as a player first sees it: built in an engine of its own (silent, headless, on
// a scratch data folder, its screen the size of the picture), started as a player starts it and run
// a few frames at a time. Nothing of it reaches the game's engine but a line in the log when it went
// wrong.
struct VistasPanelJuegos::Taller {
    fs::path carpeta;
    rt::Log log{false, 200};
    std::optional<std::string> primerError;  // the log keeps lines without their level
    std::unique_ptr<rt::Engine> engine;
    bool hecha = false;  // the scene is built and started
    int paso = 0;        // frames run since the start
    int ultimoSalto = -100;
    float alturaInicial = 0.0f;
    double segundos = 0.0;  // spent on it, for the log

    Taller(const Taller&) = delete;  // the log's sink holds this
    Taller& operator=(const Taller&) = delete;
    Taller(const rt::SceneBuilder& construir, const fs::path& contenido) {
        std::error_code ec;
        std::string plantilla = (fs::temp_directory_path(ec) / "zibu-vista-XXXXXX").string();
        if (!mkdtemp(plantilla.data())) throw std::runtime_error("no scratch folder for the preview");
        carpeta = plantilla;
        log.setSink([this](rt::LogLevel nivel, std::string_view linea) {
            if (nivel == rt::LogLevel::Error && !primerError) primerError = std::string(linea);
        });
        rt::EngineConfig cfg;
        cfg.contentFolder = contenido;
        cfg.dataFolder = carpeta;
        cfg.seed = 7;
        cfg.screenWidth = kAncho;
        cfg.screenHeight = kAlto;
        engine = std::make_unique<rt::Engine>(cfg, log);
        engine->registerScene("vista", construir);
    }
    ~Taller() {
        engine.reset();
        std::error_code ec;
        fs::remove_all(carpeta, ec);
    }

    // Builds the scene and starts the game in it: the dearest step, in a frame of its own.
    bool empezar() {
        hecha = engine->loadInitialScene("vista");
        if (!hecha) return false;
        engine->frame(1.0 / 60.0);
        auto& ui = engine->subsystem<rt::UISystem>();
        if (auto* iniciar = ui.findControl("IniciarJuego")) ui.click(*iniciar);
        if (auto* j = engine->activeScene()->findFirstWithTag(etiquetas::kPlayer))
            alturaInicial = j->worldPosition().y;
        return true;
    }

    // One frame of play, with a hop when the moment asks for one. True when the moment has come.
    bool avanzar(const MomentoVista& m) {
        auto& input = engine->subsystem<rt::Input>();
        bool saltar = false;
        if (m.flotar) {
            const auto* j = engine->activeScene()->findFirstWithTag(etiquetas::kPlayer);
            saltar = j && j->worldPosition().y < alturaInicial && paso - ultimoSalto >= 12;
        } else {
            saltar = paso % 18 == 10;
        }
        if (saltar) {
            ultimoSalto = paso;
            input.pushPointerMove(kAncho * 0.5f, kAlto * 0.5f);
            input.pushPointerButton(rt::PointerButton::Primary, true);
        } else if (paso - ultimoSalto == 2) {
            input.pushPointerButton(rt::PointerButton::Primary, false);
        }
        engine->frame(1.0 / 60.0);
        ++paso;
        if (paso < m.minimo) return false;
        if (paso >= std::max(m.minimo, m.maximo) || !m.obstaculoEnVista) return true;
        return obstaculoEnVista(*engine->activeScene(), kAncho);
    }

    std::optional<std::string> error() const { return primerError; }
};

VistasPanelJuegos::VistasPanelJuegos() = default;
VistasPanelJuegos::~VistasPanelJuegos() = default;

fs::path VistasPanelJuegos::archivoCache(const fs::path& carpeta, int numero) {
    return carpeta / ("vista_juego" + std::to_string(numero) + ".zbv");
}

std::uint64_t VistasPanelJuegos::claveCache(const fs::path& contenido, int numero) {
    rt::Hash64 f;
    f.add(std::string(kMagia, sizeof kMagia));
    f.num(numero);
    f.num(kAncho);
    f.num(kAlto);
    rt::addProgramAndContent(f, contenido);
    return f.value;
}

std::vector<std::uint8_t> VistasPanelJuegos::bytesCache(const rt::Picture& pic, std::uint64_t clave) {
    return rt::pictureFileBytes(kMagia, pic, clave);
}

std::optional<rt::Picture> VistasPanelJuegos::leerCache(const fs::path& archivo, std::uint64_t clave,
                                                        int ancho, int alto, std::string& motivo) {
    return rt::readPictureFile(archivo, kMagia, clave, ancho, alto, "it is not a preview picture", motivo);
}

void VistasPanelJuegos::start() {
    inicio_ = engine().clock().realtime;
    auto* escenas = engine().findSubsystem<EscenasMinijuegos>();
    if (!escenas) return;
    carpeta_ = escenas->carpetaCache;
    // Made elsewhere when there is a process to make them in and a cache to hand them over by,
    // unless that failed last time.
    if (escenas->hacedor && !carpeta_.empty() &&
        escenas->hacedor->estado() != HacedorVistas::Estado::Fallido) {
        std::error_code ec;
        if (fs::exists(carpeta_ / kMarcaSinProceso, ec))
            fs::remove(carpeta_ / kMarcaSinProceso, ec);
        else
            hacedor_ = escenas->hacedor;
    }
    for (std::size_t i = 0; i < escenas->constructores.size(); ++i) {
        auto* panel = gameObject().scene().find("previewJuegos" + std::to_string(i + 1));
        if (!panel || !escenas->constructores[i]) continue;
        Vista v;
        v.numero = static_cast<int>(i + 1);
        v.id = "juegos/vista/" + std::to_string(i + 1);
        v.panel = panel;
        v.construir = escenas->constructores[i];
        if (i < escenas->momentos.size()) v.momento = escenas->momentos[i];
        // Back home: one made before (and let go while away) is read back now, before it shows.
        if (auto* m = engine().findSubsystem<rt::Miniaturas>(); m && m->usar(v.id))
            v.buscada = v.hecha = true;
        // Over the whole panel, under its caption card.
        auto& o = panel->addChild("vistaEscena");
        rt::RectUI r;
        r.anchorMin = {0.0f, 0.0f};
        r.anchorMax = {1.0f, 1.0f};
        r.sizeDelta = {0.0f, 0.0f};
        o.addComponent<rt::RectUI>(r);
        v.imagen = &o.addComponent<rt::Image>();
        v.imagen->color = {1.0f, 1.0f, 1.0f, 0.0f};
        v.imagen->raycastTarget = false;
        o.setActive(false);
        vistas.push_back(std::move(v));
    }
}

rt::Miniaturas::Lector VistasPanelJuegos::lector(int numero) {
    return [archivo = archivoCache(carpeta_, numero), k = clave(numero)] {
        std::string motivo;
        return leerCache(archivo, k, kAncho, kAlto, motivo);
    };
}

std::uint64_t VistasPanelJuegos::clave(int numero) {
    auto it = claves_.find(numero);
    if (it == claves_.end()) it = claves_.emplace(numero, claveCache(engine().contentFolder(), numero)).first;
    return it->second;
}

bool VistasPanelJuegos::desdeCache(Vista& v) {
    v.buscada = true;
    if (carpeta_.empty()) return false;
    const fs::path archivo = archivoCache(carpeta_, v.numero);
    std::string motivo;
    auto pic = leerCache(archivo, clave(v.numero), kAncho, kAlto, motivo);
    if (pic) {
        engine().subsystem<rt::Miniaturas>().poner(v.id, std::move(*pic), lector(v.numero));
        v.hecha = true;
        return true;
    }
    if (motivo.empty())
        engine().log().info("Minigame preview: no cached picture of minigame " + std::to_string(v.numero) +
                            " in " + archivo.string() + "; it is made");
    else
        engine().log().warning("Minigame preview: the cached picture " + archivo.string() + " is not used (" +
                               motivo + "); it is made again");
    return false;
}

// A step of making v's picture, within the frame's budget: build its minigame, run it, draw it.
void VistasPanelJuegos::trabajar(Vista& v) {
    const auto t0 = std::chrono::steady_clock::now();
    auto abandonar = [&](const std::string& porque) {
        engine().log().warning("Minigame preview: minigame " + std::to_string(v.numero) + ": " + porque);
        v.hecha = true;
        taller_.reset();
        rt::devolverMemoriaLibre();
    };
    try {
        if (!taller_) {
            taller_ = std::make_shared<Taller>(v.construir, engine().contentFolder());
            taller_->segundos += segundosDesde(t0);
            return;
        }
        Taller& t = *taller_;
        if (!t.hecha) {
            if (!t.empezar()) return abandonar(t.error().value_or("its scene could not be built"));
            t.segundos += segundosDesde(t0);
            return;
        }
        bool llego = false;
        do {
            llego = t.avanzar(v.momento);
        } while (!llego && segundosDesde(t0) < kPresupuesto);
        t.segundos += segundosDesde(t0);
        if (!llego) return;
        if (auto e = t.error()) engine().log().warning("Minigame preview: " + *e);
        auto& m = engine().subsystem<rt::Miniaturas>();
        const auto t1 = std::chrono::steady_clock::now();
        std::optional<rt::Picture> pic =
            t.engine->activeScene() ? m.pintar(*t.engine->activeScene(), pedidoVista(v.id)) : std::nullopt;
        t.segundos += segundosDesde(t1);
        if (!pic) return abandonar("its scene could not be drawn");
        engine().log().info("Minigame preview: minigame " + std::to_string(v.numero) + " drawn after " +
                            std::to_string(t.paso) + " frames of play, in " +
                            std::to_string(static_cast<int>(t.segundos * 1000.0 + 0.5)) + " ms of work");
        bool guardada = false;
        if (!carpeta_.empty()) {
            std::error_code ec;
            fs::create_directories(carpeta_, ec);
            const fs::path archivo = archivoCache(carpeta_, v.numero);
            auto err = guardar(archivo, bytesCache(*pic, clave(v.numero)));
            guardada = !err;
            if (err)
                engine().log().warning("Minigame preview: the picture could not be kept in " +
                                       archivo.string() + ": " + *err);
        }
        m.poner(v.id, std::move(*pic), guardada ? lector(v.numero) : rt::Miniaturas::Lector{});
        v.hecha = true;
        taller_.reset();
        rt::devolverMemoriaLibre();  // a whole minigame's engine was just let go
    } catch (const std::exception& e) {
        abandonar(e.what());
    }
}

bool VistasPanelJuegos::hacerEnCarpeta(rt::Engine& engine, int numero, std::uint64_t clave,
                                       const fs::path& carpeta, std::string& error) {
    auto& escenas = engine.subsystem<EscenasMinijuegos>();
    const auto i = static_cast<std::size_t>(numero - 1);
    if (numero < 1 || i >= escenas.constructores.size() || !escenas.constructores[i]) {
        error = "there is no minigame " + std::to_string(numero);
        return false;
    }
    const MomentoVista momento = i < escenas.momentos.size() ? escenas.momentos[i] : MomentoVista{};
    try {
        std::optional<rt::Picture> pic;
        int pasos = 0;
        {
            Taller t(escenas.constructores[i], engine.contentFolder());
            if (!t.empezar()) {
                error = t.error().value_or("its scene could not be built");
                return false;
            }
            while (!t.avanzar(momento)) {
            }
            if (auto e = t.error()) engine.log().warning("Minigame preview: " + *e);
            pasos = t.paso;
            const std::string id = "juegos/vista/" + std::to_string(numero);
            if (t.engine->activeScene())
                pic = engine.subsystem<rt::Miniaturas>().pintar(*t.engine->activeScene(), pedidoVista(id));
        }
        if (!pic) {
            error = "its scene could not be drawn";
            return false;
        }
        engine.log().info("Minigame preview: minigame " + std::to_string(numero) + " drawn after " +
                          std::to_string(pasos) + " frames of play");
        std::error_code ec;
        fs::create_directories(carpeta, ec);
        const fs::path archivo = archivoCache(carpeta, numero);
        if (auto err = guardar(archivo, bytesCache(*pic, clave))) {
            error = "the picture could not be kept in " + archivo.string() + ": " + *err;
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

// The previews' process at work: its pictures are read back as they come (a few times a second);
// when it has ended, what it did not make keeps the panel's drawn picture.
void VistasPanelJuegos::esperarHacedor() {
    HacedorVistas& h = *hacedor_;
    const HacedorVistas::Estado estado = h.estado();
    const double ahora = engine().clock().realtime;
    if (estado == HacedorVistas::Estado::Libre) {
        std::vector<std::pair<int, std::uint64_t>> pedidas;
        for (Vista& v : vistas)
            if (!v.hecha) pedidas.emplace_back(v.numero, clave(v.numero));
        std::string error;
        if (!h.empezar(carpeta_, pedidas, error)) {
            engine().log().warning("Minigame preview: no process could be started to make them (" + error +
                                   "); they are made here");
            hacedor_.reset();
        }
        miradaHacedor_ = ahora;
        return;
    }
    const bool termino = estado != HacedorVistas::Estado::Trabajando;
    if (!termino && ahora - miradaHacedor_ < 0.25) return;
    miradaHacedor_ = ahora;
    auto& m = engine().subsystem<rt::Miniaturas>();
    std::vector<int> faltan;
    for (Vista& v : vistas) {
        if (v.hecha) continue;
        std::string motivo;
        if (auto pic = leerCache(archivoCache(carpeta_, v.numero), clave(v.numero), kAncho, kAlto, motivo)) {
            m.poner(v.id, std::move(*pic), lector(v.numero));
            v.hecha = true;
        } else if (termino) {
            faltan.push_back(v.numero);
            v.hecha = true;  // the drawn picture stays
        }
    }
    if (faltan.empty()) return;
    std::string cuales;
    for (int n : faltan) cuales += (cuales.empty() ? "" : ", ") + std::to_string(n);
    engine().log().warning("Minigame preview: the process making them ended (" + h.motivo() +
                           ") without minigame " + cuales +
                           "; the panel keeps its drawn picture, made here at the next start");
    std::error_code ec;
    fs::create_directories(carpeta_, ec);
    std::ofstream(carpeta_ / kMarcaSinProceso) << "1\n";
}

void VistasPanelJuegos::update() {
    auto* m = engine().findSubsystem<rt::Miniaturas>();
    // Headless nothing is drawn: no minigame is run for a picture no one sees.
    if (m && m->disponible()) {
        // Read back what was kept, one a frame; then make the rest, one at a time, once home has run
        // for a moment.
        Vista* buscar = nullptr;
        Vista* hacer = nullptr;
        for (Vista& v : vistas) {
            if (!v.buscada && !buscar) buscar = &v;
            if (v.buscada && !v.hecha && !hacer) hacer = &v;
        }
        if (buscar)
            desdeCache(*buscar);
        else if (hacer && engine().clock().realtime - inicio_ >= kEspera)
            hacedor_ ? esperarHacedor() : trabajar(*hacer);
    }
    mostrar();
}

void VistasPanelJuegos::mostrar() {
    auto* m = engine().findSubsystem<rt::Miniaturas>();
    if (!m || m->version() == visto_) return;
    visto_ = m->version();
    for (Vista& v : vistas) {
        if (v.puesta || !v.imagen || !m->hecha(v.id)) continue;
        v.puesta = true;
        v.imagen->sprite = rt::nombreMiniatura(v.id);
        v.imagen->color = {1.0f, 1.0f, 1.0f, 1.0f};
        auto& o = v.imagen->gameObject();
        o.setActive(true);
        // The drawn picture goes; the caption card comes over the scene's picture.
        std::vector<rt::SceneObject*> hijos;
        for (auto& ch : v.panel->children()) hijos.push_back(ch.get());
        for (auto* ch : hijos) {
            if (ch->name().rfind("dibujo", 0) == 0) ch->setActive(false);
            if (ch->name() == "tarjetaTexto") ch->setParent(&o, false);
        }
    }
}

}  // namespace zibu
