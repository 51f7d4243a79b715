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

// Sends asteroid carriers out of a pool from its own place, one every tiempoSpaw seconds (1.5 s at
// score 0, down to 0.5 s from score 100), with at most fifteen in play. It runs on game time alone:
// it stands with the clock and goes on between the loss and the game-over screen.
class GeneradorAsteroides : public rt::ComponentOf<GeneradorAsteroides>, public ConPool {
  public:
    ZIBU_COMPONENT(GeneradorAsteroides)
    static constexpr float kTiempoSpawInicial = 1.5f;
    static constexpr float kTiempoSpawMinimo = 0.5f;
    static constexpr int kMaxAsteroides = 15;

    rt::SceneObject* plantillaSpinAsteroide = nullptr;  // the carrier template, kept hidden
    float tiempoSpaw = kTiempoSpawInicial;
    float tiempoUltimoSpaw = 0.0f;
    int numAsteroides = 0;
    const int maxAsteroides = kMaxAsteroides;
    std::deque<rt::SceneObject*> listaAsteroides;
    // A new carrier's world rotation, degrees.
    const float rotacionX = 9.741f;
    const float rotacionY = 76.804f;
    const float rotacionZ = -2.272f;
    ControladorMenuJuego* controladorMenuJuego = nullptr;

    int NumAsteroides() const { return numAsteroides; }
    void NumAsteroides(int v) { numAsteroides = v; }
    const std::deque<rt::SceneObject*>& ListaAsteroides() const { return listaAsteroides; }

    void start() override;
    void update() override;

    // The interval after this frame: held at 0.5 s once it has got there, else from the score.
    static float Intervalo(float tiempoSpawActual, int puntaje);
    // A carrier back from play: hidden, at the end of the free list, one fewer in play.
    void Devolver(rt::SceneObject& portador);

    std::size_t copiasHechas() const { return copias_; }
    std::vector<EstadoPool> estadoPools() const override;

  private:
    PoolObjetos pool() { return {listaAsteroides, numAsteroides, maxAsteroides, tiempoUltimoSpaw, copias_}; }
    void instanciar();
    std::size_t copias_ = 0;
};

}  // namespace zibu
