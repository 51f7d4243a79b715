/*
 * Makes small pictures of models by id, keeps them in a cache folder and hands them to a painter
 * to show. A request joins a queue; late in each frame the queue is served from the cache, by a
 * separate maker process that fills the same folder, or by building a small scene and painting it
 * here. Whichever way a picture comes, it is published through one method that decides whether its
 * pixels stay in memory. On a scene change, shown pictures that were not used and can be read back
 * are let go, and the next use reads them again.
 */
#include "platform/render/Miniaturas.hpp"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>

#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/render/PictureFiles.hpp"
#include "platform/runtime/Scene.hpp"

namespace zibu::rt {

namespace fs = std::filesystem;

namespace {

constexpr PictureFileKind kMagia = {'Z', 'B', 'M', 'I', 'N', 'I', 'A', '1'};
// How often the maker's folder is looked at while it works, in seconds.
constexpr double kMiradaHacedor = 0.25;

double ahoraSegundos() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::string nombreMiniatura(const std::string& id) {
    return "miniatura:" + id;
}

// Asks glibc to hand free heap pages back to the system; with other C libraries it does nothing.
void devolverMemoriaLibre() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

Miniaturas::Miniaturas(Engine& engine) : engine_(engine) {
    // After the every-frame hooks, so that what a scene asked for while it was built is drawn
    // before its first frame is shown; within a budget, so that a shop of forty items does not
    // hold one frame for all of them.
    engine_.onPhase(FramePhase::LateFrame, [this] { servir(0.012); });
    engine_.onPhase(FramePhase::SceneChanged, [this] { soltarSinUso(); });
}

void Miniaturas::conectar(std::shared_ptr<PintorMiniaturas> pintor) {
    // The old painter finishes before it is replaced. With a null painter the queue and the kept
    // pixels stay as they are, ready for the next one.
    if (pintor_) pintor_->acabar();
    pintor_ = std::move(pintor);
    if (!pintor_) return;
    // Rebuilt from the map below, so a picture that was already waiting is not queued twice.
    cola_.clear();
    for (auto& [id, e] : pedidos_) {
        // What was let go stays so until it is asked for again.
        if (e.soltada && !e.pendiente) continue;
        if (!e.pedido.construir) {
            // Made elsewhere: the new context is shown its pixels.
            std::optional<Picture> pic = e.pixeles  ? std::move(e.pixeles)
                                         : e.releer ? e.releer()
                                                    : std::nullopt;
            e.lista = false;
            if (pic) mostrar(id, e, std::move(*pic));
            continue;
        }
        e.lista = false;
        e.pixeles.reset();
        e.pendiente = true;
        e.fallida = false;
        // Looked for in the cache again, so a picture already on disk is read for the new painter,
        // not painted anew.
        e.buscada = false;
        e.fuera = false;
        cola_.push_back(id);
    }
}

// Without a key, base() works one out on first use. An empty folder turns the cache off: servir
// skips the lookup and guardar writes nothing.
void Miniaturas::guardarEn(fs::path carpeta, std::optional<std::uint64_t> clave) {
    carpeta_ = std::move(carpeta);
    base_ = clave;
}

fs::path Miniaturas::archivoCache(const fs::path& carpeta, const std::string& id) {
    // A name for the file system; the key holds the id itself, so two ids of one name never swap.
    std::string nombre = "miniatura_";
    for (char c : id)
        nombre +=
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ? c : '_';
    return carpeta / (nombre + ".zbm");
}

std::uint64_t Miniaturas::claveBase(const fs::path& contenido) {
    Hash64 f;
    f.add(std::string(kMagia, sizeof kMagia));
    addProgramAndContent(f, contenido);
    return f.value;
}

// A field that changes the picture must be hashed here, or files made with its old value would
// still match. What construir builds is not hashed, so a change there reaches the key only through
// the base.
std::uint64_t Miniaturas::claveCache(std::uint64_t base, const PedidoMiniatura& p) {
    Hash64 f;
    f.num(base);
    f.add(p.id);
    f.num(p.ancho);
    f.num(p.alto);
    const EncuadreMiniatura& e = p.encuadre;
    f.num(e.camaraDeEscena);
    f.num(e.desde);
    f.num(e.relleno);
    f.num(e.fondo);
    f.num(e.campoVision);
    f.num(e.radioEsquina);
    f.num(e.superMuestreo);
    return f.value;
}

std::vector<std::uint8_t> Miniaturas::bytesCache(const Picture& pic, std::uint64_t clave) {
    return pictureFileBytes(kMagia, pic, clave);
}

std::optional<Picture> Miniaturas::leerCache(const fs::path& archivo, std::uint64_t clave, int ancho,
                                             int alto, std::string& motivo) {
    return readPictureFile(archivo, kMagia, clave, ancho, alto, "it is not a picture of this cache", motivo);
}

std::uint64_t Miniaturas::base() {
    if (!base_) base_ = claveBase(engine_.contentFolder());
    return *base_;
}

// The reader copies the path, key and size instead of pointing at the entry, so it goes on reading
// the same file even after guardarEn sets another folder.
Miniaturas::Lector Miniaturas::lectorCache(const Entrada& e) {
    return [archivo = archivoCache(carpeta_, e.pedido.id), clave = claveCache(base(), e.pedido),
            ancho = e.pedido.ancho, alto = e.pedido.alto] {
        std::string motivo;
        return leerCache(archivo, clave, ancho, alto, motivo);
    };
}

// The one place where a picture becomes ready. The entry's releer must be set before the call:
// with it the painter can read the file again and no pixels are kept; without it the pixels kept
// here are the only copy. With no painter they are kept either way, until conectar shows them.
void Miniaturas::mostrar(const std::string& id, Entrada& e, Picture picture) {
    e.lista = true;
    e.soltada = false;
    e.pendiente = false;
    ++version_;
    if (!pintor_) {
        e.pixeles = std::move(picture);
        return;
    }
    if (e.releer) {
        pintor_->mostrarReleible(nombreMiniatura(id), picture, e.releer);
        e.pixeles.reset();
    } else {
        pintor_->mostrar(nombreMiniatura(id), picture);
        e.pixeles = std::move(picture);
    }
}

// A picture goes at the second scene change after its last use: the first finds usada set and only
// clears it, the second finds it clear. One with no reader stays, since its pixels could not be
// got back.
void Miniaturas::soltarSinUso() {
    for (auto& [id, e] : pedidos_) {
        if (!e.usada && e.lista && e.releer && pintor_) {
            pintor_->olvidar(nombreMiniatura(id));
            e.pixeles.reset();
            e.lista = false;
            e.soltada = true;
            ++version_;
        }
        e.usada = false;
    }
}

bool Miniaturas::usar(const std::string& id) {
    auto it = pedidos_.find(id);
    if (it == pedidos_.end()) return false;
    Entrada& e = it->second;
    e.usada = true;
    // Only a let-go picture needs work here, and it is read within this call. One already pending
    // is left alone, so it does not enter the queue twice.
    if (!e.soltada || e.pendiente || !pintor_) return e.lista;
    if (auto pic = e.releer ? e.releer() : std::nullopt) {
        mostrar(id, e, std::move(*pic));
    } else if (e.pedido.construir) {
        // Its file is gone: made again (after a look in the cache, which logs why).
        e.pendiente = true;
        e.buscada = false;
        cola_.push_back(id);
    }
    return e.lista;
}

// Whole or not at all, as a cache needs: written beside it and renamed over it (without waiting for
// the disk, which a lost cache file does not deserve).
bool Miniaturas::guardar(const std::string& id, const Entrada& e, const Picture& picture) {
    if (carpeta_.empty()) return false;
    std::error_code ec;
    // A failure here is not reported by itself; it shows up as a failed write below.
    fs::create_directories(carpeta_, ec);
    const fs::path archivo = archivoCache(carpeta_, id);
    // The process id keeps this process and the maker from writing to the same temporary file.
    const fs::path temporal = archivo.string() + ".tmp" + std::to_string(getpid());
    const std::vector<std::uint8_t> bytes = bytesCache(picture, claveCache(base(), e.pedido));
    bool escrito = false;
    {
        std::ofstream out(temporal, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        escrito = static_cast<bool>(out);
    }
    if (escrito) fs::rename(temporal, archivo, ec);
    if (!escrito || ec) {
        fs::remove(temporal, ec);
        engine_.log().warning("Miniatures: the picture '" + id + "' could not be kept in " +
                              archivo.string());
        return false;
    }
    return true;
}

// Collects what the maker has written so far. Runs before servir walks the queue, so pictures
// found here leave it in the same pass, and those given up on are painted from that pass on.
void Miniaturas::mirarHacedor() {
    if (!hacedor_) return;
    // The state is read before the files. If the maker ends during the scan, this call still
    // counts it as working, and the next one takes a last full look before giving up on any
    // picture.
    const HacedorMiniaturas::Estado estado = hacedor_->estado();
    if (estado == HacedorMiniaturas::Estado::Libre) return;
    const bool termino = estado != HacedorMiniaturas::Estado::Trabajando;
    const double t = ahoraSegundos();
    if (!termino && t - miradaHacedor_ < kMiradaHacedor) return;
    miradaHacedor_ = t;
    std::size_t faltan = 0;
    for (auto& [id, e] : pedidos_) {
        if (!e.fuera) continue;
        std::string motivo;
        if (auto pic = leerCache(archivoCache(carpeta_, id), claveCache(base(), e.pedido), e.pedido.ancho,
                                 e.pedido.alto, motivo)) {
            e.fuera = false;
            e.releer = lectorCache(e);
            mostrar(id, e, std::move(*pic));
        } else if (termino) {
            // Still pending and already marked as looked for, so servir goes straight to painting
            // it.
            e.fuera = false;  // made here
            ++faltan;
        }
    }
    if (!termino) return;
    if (estado == HacedorMiniaturas::Estado::Fallido)
        engine_.log().warning("Miniatures: the process making the pictures ended (" + hacedor_->motivo() +
                              "); the " + std::to_string(faltan) + " it did not make are made here");
    else if (faltan)
        engine_.log().info("Miniatures: " + std::to_string(faltan) +
                           " pictures were not made by their process; they are made here");
    // With the maker gone, later cache misses are painted here too.
    hacedor_.reset();
}

// Takes a picture made elsewhere, replacing one of the same id. If that id was waiting in the
// queue, mostrar clears its pending mark and servir passes over it.
void Miniaturas::poner(const std::string& id, Picture picture, Lector releer) {
    if (id.empty()) return;
    Entrada& e = pedidos_[id];
    e.pedido.id = id;
    e.fallida = false;
    e.usada = true;
    e.releer = std::move(releer);
    mostrar(id, e, std::move(picture));
}

// Paints a given scene at once, outside the queue and the cache. The painter is finished off after
// an exception too, and the caller gets nullopt.
std::optional<Picture> Miniaturas::pintar(const Scene& escena, const PedidoMiniatura& pedido) {
    if (!pintor_) return std::nullopt;
    std::optional<Picture> pic;
    try {
        pic = pintor_->pintar(escena, pedido);
    } catch (const std::exception& ex) {
        engine_.log().error("Miniatures: the picture '" + pedido.id + "' could not be made: " + ex.what());
    }
    pintor_->terminar();
    pintor_->acabar();
    return pic;
}

void Miniaturas::pedir(PedidoMiniatura pedido) {
    if (pedido.id.empty()) return;
    // The first request for an id wins: a later one with another size or framing only counts as a
    // use. One that failed is not tried again until a painter is connected.
    if (auto it = pedidos_.find(pedido.id); it != pedidos_.end()) {
        // Read back now, before the frame that shows it.
        usar(pedido.id);
        return;
    }
    if (pedido.ancho < 8 || pedido.ancho > 1024 || pedido.alto < 8 || pedido.alto > 1024 ||
        !pedido.construir) {
        engine_.log().error("Miniatures: the picture '" + pedido.id +
                            "' has no model or a size outside 8..1024");
        return;
    }
    // Copied first, because the request is moved into the entry on the next lines.
    const std::string id = pedido.id;
    Entrada e;
    e.pedido = std::move(pedido);
    pedidos_.emplace(id, std::move(e));
    cola_.push_back(id);
}

bool Miniaturas::hecha(const std::string& id) const {
    auto it = pedidos_.find(id);
    return it != pedidos_.end() && it->second.lista;
}

// Reads without counting as a use: a let-go picture is returned from its file but stays let go.
std::optional<Picture> Miniaturas::miniatura(const std::string& id) const {
    auto it = pedidos_.find(id);
    if (it == pedidos_.end()) return std::nullopt;
    const Entrada& e = it->second;
    if (e.pixeles) return e.pixeles;
    if ((e.lista || e.soltada) && e.releer) return e.releer();
    return std::nullopt;
}

void Miniaturas::servirTodo() {
    // A budget of 1e9 seconds, about 31 years, so time does not end the loop. Pictures out with
    // the maker still stay queued.
    servir(1e9);
}

// The budget is in seconds and is checked only after a painting, so each call that has something
// to paint paints at least one, however long it takes, and cache hits do not stop the loop. With
// 0.012 and pictures of 5 ms, it stops after the third, at 15 ms.
void Miniaturas::servir(double presupuesto) {
    if (!pintor_ || cola_.empty()) return;
    const auto inicio = std::chrono::steady_clock::now();
    mirarHacedor();
    std::vector<std::string> quedan;
    std::size_t nuevasFuera = 0, i = 0;
    bool pintado = false;
    for (; i < cola_.size(); ++i) {
        const std::string& id = cola_[i];
        auto it = pedidos_.find(id);
        if (it == pedidos_.end() || !it->second.pendiente) continue;
        Entrada& e = it->second;
        if (e.fuera) {
            quedan.push_back(id);
            continue;
        }
        if (!carpeta_.empty() && !e.buscada) {
            // One look per picture; after a miss, a later pass goes straight to painting.
            e.buscada = true;
            std::string motivo;
            const fs::path archivo = archivoCache(carpeta_, id);
            if (auto pic =
                    leerCache(archivo, claveCache(base(), e.pedido), e.pedido.ancho, e.pedido.alto, motivo)) {
                e.releer = lectorCache(e);
                mostrar(id, e, std::move(*pic));
                continue;
            }
            if (!motivo.empty())
                engine_.log().warning("Miniatures: the cached picture " + archivo.string() +
                                      " is not used (" + motivo + "); it is made again");
            if (hacedor_) {
                e.fuera = true;
                ++nuevasFuera;
                quedan.push_back(id);
                continue;
            }
        }
        // Cleared before building, so a picture that fails leaves the queue instead of failing
        // again every frame.
        e.pendiente = false;
        pintado = true;
        try {
            // The studio is never started: no hook of its components runs, it is only drawn.
            Scene estudio(engine_, "miniatura " + id);
            e.pedido.construir(estudio);
            std::optional<Picture> pic = pintor_->pintar(estudio, e.pedido);
            if (pic) {
                // Saved before mostrar takes the pixels. If saving fails the reader is empty, and
                // mostrar keeps the pixels in memory.
                e.releer = guardar(id, e, *pic) ? lectorCache(e) : Lector{};
                mostrar(id, e, std::move(*pic));
            } else {
                e.fallida = true;
            }
        } catch (const std::exception& ex) {
            e.fallida = true;
            engine_.log().error("Miniatures: the picture '" + id + "' could not be made: " + ex.what());
        }
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count() >= presupuesto) {
            ++i;
            break;
        }
    }
    // Pictures out with the maker come first, then those the budget left unvisited; after a full
    // pass that second range is empty.
    quedan.insert(quedan.end(), cola_.begin() + static_cast<std::ptrdiff_t>(i), cola_.end());
    cola_ = std::move(quedan);
    // Started after the loop, so one process covers all the misses of this pass. If it is already
    // working, new misses wait, and those it has not written by its end are painted here.
    if (nuevasFuera && hacedor_ && hacedor_->estado() == HacedorMiniaturas::Estado::Libre) {
        std::string error;
        if (hacedor_->empezar(carpeta_, base(), error)) {
            engine_.log().info("Miniatures: " + std::to_string(nuevasFuera) +
                               " pictures are not in the cache in " + carpeta_.string() +
                               "; a process of their own makes them");
            miradaHacedor_ = ahoraSegundos();
        } else {
            engine_.log().warning("Miniatures: no process could be started to make the pictures (" + error +
                                  "); they are made here");
            hacedor_.reset();
            // They are still queued and already looked for, so the next call starts painting them.
            for (auto& [id, e] : pedidos_) e.fuera = false;
        }
    }
    if (pintado) pintor_->terminar();
    // The studios, their meshes and read-backs are gone: once all is made, so is their memory.
    if (cola_.empty()) {
        pintor_->acabar();
        devolverMemoriaLibre();
    }
}

}  // namespace zibu::rt
