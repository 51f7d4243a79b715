#pragma once
#include <deque>
#include <vector>

#include "minigames/common/PoolObjetos.hpp"
#include "platform/runtime/Component.hpp"

namespace zibu {

namespace rt {
class SceneObject;
}

// Sends the city's buildings behind the obstacles out of a pool, one kind chosen at random for
// each new copy, every second.
class GeneradorEdificios : public rt::ComponentOf<GeneradorEdificios>, public ConPool {
  public:
    ZIBU_COMPONENT(GeneradorEdificios)
    static constexpr int kMaxEdificios = 20;

    std::vector<rt::SceneObject*> plantillaEdificios;
    const float tiempoSpaw = 1.0f;
    float tiempoUltimoSpaw = 0.0f;
    int numEdificios = 0;
    const int maxObstaculos = kMaxEdificios;
    std::deque<rt::SceneObject*> listaEdificios;

    int NumObstaculos() const { return numEdificios; }
    void NumObstaculos(int v) { numEdificios = v; }
    std::deque<rt::SceneObject*>& ListaEdificios() { return listaEdificios; }

    void start() override;
    void update() override;
    void Devolver(rt::SceneObject& edificio);

    std::size_t copiasHechas() const { return copias_; }
    std::vector<EstadoPool> estadoPools() const override;

  private:
    PoolObjetos pool() { return {listaEdificios, numEdificios, maxObstaculos, tiempoUltimoSpaw, copias_}; }
    void instanciar();
    std::size_t copias_ = 0;
};

}  // namespace zibu
