#pragma once
#include <deque>

#include "minigames/common/PoolObjetos.hpp"
#include "platform/runtime/Component.hpp"

namespace zibu {

namespace rt {
class SceneObject;
}
class ControladorMenuJuego;
class ControladorGeneradorZiridezod;

// Sends minigame 1's obstacles from the right out of a pool: faster, with a narrower spread of
// heights, as the score rises. New copies are made only while no used one is free.
class ControladorGeneradorObstaculos1 : public rt::ComponentOf<ControladorGeneradorObstaculos1>,
                                        public ConPool {
  public:
    ZIBU_COMPONENT(ControladorGeneradorObstaculos1)
    static constexpr int kMaxObstaculos = 15;

    rt::SceneObject* plantillaObstaculos = nullptr;
    float tiempoSpaw = 1.0f;
    float tiempoUltimoSpaw = 0.0f;
    float limiteAltura = 1.6f;
    int numObstaculos = 0;
    const int maxObstaculos = kMaxObstaculos;
    std::deque<rt::SceneObject*> listaObstaculos;

    ControladorMenuJuego* controladorMenuJuego = nullptr;
    ControladorGeneradorZiridezod* controladorGeneradorZiridezod = nullptr;

    float LimiteAltura() const { return limiteAltura; }
    int NumObstaculos() const { return numObstaculos; }
    void NumObstaculos(int v) { numObstaculos = v; }
    std::deque<rt::SceneObject*>& ListaObstaculos() { return listaObstaculos; }

    void start() override;
    void update() override;

    // The interval and height spread for a score, by the threshold N5.
    struct Nivel {
        float tiempoSpaw;
        float limiteAltura;
    };
    static Nivel NivelPara(int puntaje, int n5);
    // Takes an obstacle back into the free list.
    void Devolver(rt::SceneObject& obstaculo);

    std::size_t copiasHechas() const { return copias_; }
    std::vector<EstadoPool> estadoPools() const override;

  private:
    PoolObjetos pool() { return {listaObstaculos, numObstaculos, maxObstaculos, tiempoUltimoSpaw, copias_}; }
    void instanciar();
    std::size_t copias_ = 0;
};

}  // namespace zibu
