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
class ControladorBall;

// Places pooled balloons on free spots around it, one every 20 / ball speed seconds (2 s at speed
// 10, 0.4 s at 50, none once the burst ball stands still), with at most fifteen in play. A spot
// is free when no collider, trigger volumes included, lies within 0.5 of it.
class ControladorGeneradorGlobos : public rt::ComponentOf<ControladorGeneradorGlobos>, public ConPool {
  public:
    ZIBU_COMPONENT(ControladorGeneradorGlobos)
    static constexpr float kTiempoSpawInicial = 2.0f;
    static constexpr float kTiempoSpawMinimo = 0.25f;
    static constexpr float kPaso = 20.0f;  // the interval is this over the ball's speed
    static constexpr float kRadioLibre = 0.5f;
    static constexpr int kMaxGlobos = 15;

    rt::SceneObject* plantillaGlobos = nullptr;  // the balloon template, kept hidden
    std::vector<glm::vec3> posicionGlobos;       // the spots, offsets from its world position
    float tiempoSpaw = kTiempoSpawInicial;
    float tiempoUltimoSpaw = 0.0f;
    int numGlobos = 0;
    const int maxGlobos = kMaxGlobos;
    std::deque<rt::SceneObject*> listaGlobos;
    ControladorBall* controladorBall = nullptr;

    int NumGlobos() const { return numGlobos; }
    void NumGlobos(int v) { numGlobos = v; }
    const std::deque<rt::SceneObject*>& ListaGlobos() const { return listaGlobos; }

    void start() override;
    void update() override;

    // The interval after this frame: never below 0.25, then 20 / speed while there is a ball
    // (infinite at speed 0 or below).
    static float Intervalo(float tiempoSpawActual, const ControladorBall* ball);
    // A balloon back from play: hidden, at the end of the free list, one fewer in play. A balloon
    // already hidden (a second contact in the same step) is not taken back twice.
    void Devolver(rt::SceneObject& globo);

    std::size_t copiasHechas() const { return copias_; }
    std::vector<EstadoPool> estadoPools() const override;

  private:
    PoolObjetos pool() { return {listaGlobos, numGlobos, maxGlobos, tiempoUltimoSpaw, copias_}; }
    void instanciar();
    std::size_t copias_ = 0;
};

}  // namespace zibu
