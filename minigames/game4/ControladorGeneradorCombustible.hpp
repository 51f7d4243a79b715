#pragma once
#include <cstddef>
#include <deque>
#include <glm/vec3.hpp>
#include <vector>

#include "minigames/common/PoolObjetos.hpp"
#include "platform/runtime/Component.hpp"

namespace zibu {

namespace rt {
class SceneObject;
}
class ControladorMenuJuego;

// Brings pooled fuel cells up at places drawn from a fixed list around it, one a second of game
// time (the timer runs at double speed against an interval of 2), at most fifteen out. A place is
// free when no collider, trigger volumes included, lies within 0.5 of it; a taken place is tried
// again with a new draw on the next frame. It runs whenever the game clock runs.
class ControladorGeneradorCombustible : public rt::ComponentOf<ControladorGeneradorCombustible>,
                                        public ConPool {
  public:
    ZIBU_COMPONENT(ControladorGeneradorCombustible)
    static constexpr float kTiempoSpaw = 2.0f;
    static constexpr float kRadioLibre = 0.5f;
    static constexpr int kMaxPuntajes = 15;

    rt::SceneObject* plantillaPuntaje = nullptr;  // the cell template, kept hidden
    std::vector<glm::vec3> posicionBaterias;      // the places, offsets from its world position
    const float tiempoSpaw = kTiempoSpaw;
    float tiempoUltimoSpaw = 0.0f;
    int numPuntajes = 0;
    const int maxPuntajes = kMaxPuntajes;
    std::deque<rt::SceneObject*> listaPuntajes;
    ControladorMenuJuego* controladorMenuJuego = nullptr;

    int NumPuntajes() const { return numPuntajes; }
    void NumPuntajes(int v) { numPuntajes = v; }
    const std::deque<rt::SceneObject*>& ListaPuntajes() const { return listaPuntajes; }

    void start() override;
    void update() override;

    // A cell picked up: hidden, at the end of the free list, one fewer out. A cell already hidden
    // (a second contact in the same step) is not taken back twice.
    void Devolver(rt::SceneObject& celda);

    std::size_t copiasHechas() const { return copias_; }
    std::vector<EstadoPool> estadoPools() const override;

  private:
    PoolObjetos pool() { return {listaPuntajes, numPuntajes, maxPuntajes, tiempoUltimoSpaw, copias_}; }
    void instanciar();
    std::size_t copias_ = 0;
};

}  // namespace zibu
