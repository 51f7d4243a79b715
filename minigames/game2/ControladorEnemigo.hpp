#pragma once
#include <cstddef>
#include <deque>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "minigames/common/PoolObjetos.hpp"
#include "platform/runtime/Component.hpp"

namespace zibu {

namespace rt {
class Animator;
class AudioSource;
class SceneObject;
}  // namespace rt
class ControladorMenuJuego;

// An enemy ship: drops 5 units onto its place when shown, and 10 s later starts turning its model
// toward the player and firing a pooled shot straight ahead every 3 s, at most five in flight,
// while the game is played. It cannot be hurt.
class ControladorEnemigo : public rt::ComponentOf<ControladorEnemigo>, public ConPool {
  public:
    ZIBU_COMPONENT(ControladorEnemigo)
    static constexpr float kVelocidadMovimiento = 2.0f;
    static constexpr float kVelocidadGiro = 2.0f;
    static constexpr float kAlturaEntrada = 5.0f;
    static constexpr double kEsperaAtaque = 10.0;  // game seconds from the showing
    static constexpr float kTiempoSpaw = 3.0f;
    static constexpr int kMaxBalas = 5;
    static constexpr glm::vec3 kCanon{0.0f, -0.26f, 1.15f};  // in the ship's local space

    rt::SceneObject* naveEnegima = nullptr;  // the model that turns toward the player
    const float velocidadMovimiento = kVelocidadMovimiento;
    glm::vec3 posicionDestino{0.0f};  // local: its place
    bool modoAtaque = false;
    rt::SceneObject* mirarPlayer = nullptr;  // the aiming point: the player's ship
    const float velocidadGiro = kVelocidadGiro;
    rt::SceneObject* plantillaBalasEnemigas = nullptr;  // the enemy shot template, kept hidden
    rt::AudioSource* canalAudio = nullptr;              // its own object's first channel: the shot sound
    const float tiempoSpaw = kTiempoSpaw;
    float tiempoUltimoSpaw = 0.0f;  // attack time since the last shot
    int numBalasEnemigas = 0;
    rt::Animator* animacionEnemigo = nullptr;  // its own object's: triggers "modo_ataque", "disparar"
    const int maxBalas = kMaxBalas;
    std::deque<rt::SceneObject*> listaBalas;
    ControladorMenuJuego* controladorMenuJuego = nullptr;

    int NumBalasEnemigas() const { return numBalasEnemigas; }
    void NumBalasEnemigas(int v) { numBalasEnemigas = v; }
    const std::deque<rt::SceneObject*>& ListaBalas() const { return listaBalas; }

    void onEnable() override;
    void start() override;
    void update() override;
    void relinkCopy(const rt::CopyMap& m) override;

    // The scheduled call 10 s after a showing.
    void ActivarModoAtaque();
    // One of its shots back from its flight: hidden, at the end of its free list, one fewer in flight.
    void DevolverBala(rt::SceneObject& bala);

    std::size_t copiasHechas() const { return copias_; }
    // "balasEnemigas" and the number its object's name ends with ("NaveEnemiga2": "balasEnemigas2").
    std::vector<EstadoPool> estadoPools() const override;

  private:
    PoolObjetos pool() { return {listaBalas, numBalasEnemigas, maxBalas, tiempoUltimoSpaw, copias_}; }
    bool jugando() const;
    void atacar(float dt);
    void apuntar(float dt);
    void disparar();
    std::size_t copias_ = 0;
};

}  // namespace zibu
