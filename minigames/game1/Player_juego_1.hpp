#pragma once
#include <glm/vec3.hpp>

#include "platform/runtime/Component.hpp"

namespace zibu {

namespace rt {
class Rigidbody;
class SceneObject;
}  // namespace rt
class ControladorMenuJuego;
class ControladorSonidoJuego1;

// Minigame 1's star: kicked up by every tap, pulled down by a strong extra gravity, scoring through
// the gaps and bursting on a block or a limit, after which it tumbles away.
class Player_juego_1 : public rt::ComponentOf<Player_juego_1> {
  public:
    ZIBU_COMPONENT(Player_juego_1)

    static constexpr int kFuerzaJugando = 100;
    static constexpr int kFuerzaPerdido = 150;

    rt::Rigidbody* rb = nullptr;
    int fuerzaCaida = kFuerzaJugando;
    const float velocidadSalto = 12.0f;
    glm::vec3 velGiroPerder{0.0f};  // degrees per second
    rt::SceneObject* estrella = nullptr;
    rt::SceneObject* estrellaEstela = nullptr;
    rt::SceneObject* estrellaExplosion = nullptr;  // template
    ControladorMenuJuego* controladorMenuJuego = nullptr;
    ControladorSonidoJuego1* controladorSonidoJuego1 = nullptr;

    void start() override;
    void update() override;
    void onCollisionEnter(rt::Collider& otro) override;
    void onTriggerEnter(rt::Collider& otro) override;

  private:
    bool jugando() const;
};

}  // namespace zibu
