#include "platform/render/Miniaturas.hpp"

#include <chrono>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/runtime/Scene.hpp"

namespace zibu::rt {

std::string nombreMiniatura(const std::string& id) {
    return "miniatura:" + id;
}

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
}

void Miniaturas::conectar(std::shared_ptr<PintorMiniaturas> pintor) {
    if (pintor_) pintor_->acabar();
    pintor_ = std::move(pintor);
    if (!pintor_) return;
    cola_.clear();
    for (auto& [id, e] : pedidos_) {
        if (!e.pedido.construir) {
            // Made elsewhere: only its pixels are kept, which the new context is shown.
            if (e.hecha) pintor_->mostrar(nombreMiniatura(id), *e.hecha);
            continue;
        }
        e.pendiente = true;
        e.fallida = false;
        cola_.push_back(id);
    }
}

void Miniaturas::poner(const std::string& id, Picture picture) {
    if (id.empty()) return;
    Entrada& e = pedidos_[id];
    e.pedido.id = id;
    e.pendiente = false;
    e.fallida = false;
    e.hecha = std::move(picture);
    if (pintor_) pintor_->mostrar(nombreMiniatura(id), *e.hecha);
    ++version_;
}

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
    if (pedido.id.empty() || pedidos_.count(pedido.id)) return;
    if (pedido.ancho < 8 || pedido.ancho > 1024 || pedido.alto < 8 || pedido.alto > 1024 ||
        !pedido.construir) {
        engine_.log().error("Miniatures: the picture '" + pedido.id +
                            "' has no model or a size outside 8..1024");
        return;
    }
    const std::string id = pedido.id;
    pedidos_.emplace(id, Entrada{std::move(pedido), std::nullopt, true, false});
    cola_.push_back(id);
}

const Picture* Miniaturas::miniatura(const std::string& id) const {
    auto it = pedidos_.find(id);
    return it != pedidos_.end() && it->second.hecha ? &*it->second.hecha : nullptr;
}

void Miniaturas::servirTodo() {
    servir(1e9);
}

void Miniaturas::servir(double presupuesto) {
    if (!pintor_ || cola_.empty()) return;
    const auto inicio = std::chrono::steady_clock::now();
    std::size_t hechos = 0;
    while (hechos < cola_.size()) {
        const std::string id = cola_[hechos++];
        auto it = pedidos_.find(id);
        if (it == pedidos_.end() || !it->second.pendiente) continue;
        Entrada& e = it->second;
        e.pendiente = false;
        try {
            // The studio is never started: no hook of its components runs, it is only drawn.
            Scene estudio(engine_, "miniatura " + id);
            e.pedido.construir(estudio);
            std::optional<Picture> pic = pintor_->pintar(estudio, e.pedido);
            if (pic) {
                pintor_->mostrar(nombreMiniatura(id), *pic);
                e.hecha = std::move(pic);
                ++version_;
            } else {
                e.fallida = true;
            }
        } catch (const std::exception& ex) {
            e.fallida = true;
            engine_.log().error("Miniatures: the picture '" + id + "' could not be made: " + ex.what());
        }
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count() >= presupuesto)
            break;
    }
    cola_.erase(cola_.begin(), cola_.begin() + static_cast<std::ptrdiff_t>(hechos));
    pintor_->terminar();
    // The studios, their meshes and read-backs are gone: once all is made, so is their memory.
    if (cola_.empty()) {
        pintor_->acabar();
        devolverMemoriaLibre();
    }
}

}  // namespace zibu::rt
