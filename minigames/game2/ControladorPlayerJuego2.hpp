#pragma once
#include <cstddef>
#include <deque>
#include <glm/vec3.hpp>
#include <vector>

#include "minigames/common/PoolObjetos.hpp"
#include "platform/input/Input.hpp"
#include "platform/runtime/Component.hpp"

namespace zibu {

namespace rt {
class Animator;
class AudioSource;
class SceneObject;
}  // namespace rt
class ControladorMenuJuego;

// Minigame 2's ship: slides left and right with the first finger, banking into the slide, fires a
// pair of pooled shots every half second while the pointer is held, and on an obstacle swaps its
// model for the wreck, which rises and tumbles until the game-over screen stops the clock.
class ControladorPlayerJuego2 : public rt::ComponentOf<ControladorPlayerJuego2>, public ConPool {
  public:
    ZIBU_COMPONENT(ControladorPlayerJuego2)
    static constexpr float kVelPlayer = 0.01f;  // scene units per pixel of finger movement
    static constexpr float kLimiteX = 4.0f;     // the ship stays within -4..4
    static constexpr float kInclinacion = 15.0f;
    static constexpr float kSuavizado = 5.0f;  // the bank's easing, per second
    static constexpr float kSubidaPerder = 2.0f;
    static constexpr float kGiroPerderMaximo = 90.0f;
    static constexpr float kTiempoSpaw = 0.5f;
    static constexpr int kMaxBalas = 10;
    // The two muzzles, in the ship's local space.
    static constexpr glm::vec3 kCanonIzquierdo{-0.5f, -0.16f, 1.15f};
    static constexpr glm::vec3 kCanonDerecho{0.5f, -0.16f, 1.15f};

    const float velPlayer = kVelPlayer;
    rt::Touch movimientoTouch{};
    float rotacionZ = 0.0f;                          // degrees
    glm::vec3 velGiroPerder{0.0f};                   // degrees per second, drawn when it starts
    rt::Animator* animacionPlayer = nullptr;         // its own object's: bool "Modo_ataque"
    rt::AudioSource* canalAudio = nullptr;           // its own object's first channel: the shot
    rt::SceneObject* naveMorvik = nullptr;           // the intact model
    rt::SceneObject* naveMorvikExplosion = nullptr;  // the wreck, with NaveExplosion; hidden until the loss
    rt::SceneObject* plantillaBalas = nullptr;       // the shot template, kept hidden
    const float tiempoSpaw = kTiempoSpaw;
    float tiempoUltimoSpaw = 0.0f;  // firing time gathered since the last volley
    int numBalas = 0;
    const int maxBalas = kMaxBalas;
    std::deque<rt::SceneObject*> listaBalas;
    ControladorMenuJuego* controladorMenuJuego = nullptr;

    // Optional, not part of the ship's rules: a channel for the crash, played when the ship breaks
    // (on another object than the ship's, whose first channel is the shot sound).
    rt::AudioSource* sonidoChoque = nullptr;

    int NumBalas() const { return numBalas; }
    void NumBalas(int v) { numBalas = v; }
    const std::deque<rt::SceneObject*>& ListaBalas() const { return listaBalas; }

    void start() override;
    void update() override;
    void onTriggerEnter(rt::Collider& otro) override;
    void relinkCopy(const rt::CopyMap& m) override;

    // A shot back from its flight: hidden, at the end of the free list, one fewer in flight.
    void DevolverBala(rt::SceneObject& bala);

    std::size_t copiasHechas() const { return copias_; }
    std::vector<EstadoPool> estadoPools() const override;

  private:
    PoolObjetos pool() { return {listaBalas, numBalas, maxBalas, tiempoUltimoSpaw, copias_}; }
    bool jugando() const;
    void mover(float dt);
    void disparar(float dt);
    void lanzarBala(PoolObjetos& p, const glm::vec3& canon);
    std::size_t copias_ = 0;
};

}  // namespace zibu
