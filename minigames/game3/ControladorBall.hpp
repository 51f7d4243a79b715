#pragma once
#include <glm/vec3.hpp>

#include "minigames/common/AportaVolcado.hpp"
#include "platform/runtime/Component.hpp"

namespace zibu {

namespace rt {
class Rigidbody;
class SceneObject;
class SphereCollider;
}  // namespace rt
class ControladorMenuJuego;
class ControladorSonidoJuego3;

// Minigame 3's ball (the bubble): rests with its parent until the first press during play, then
// flies at a constant speed, only its direction changed by the bounces. Balloons speed it up, up to
// 50; an obstacle bursts it and ends the game. The ball must bear the player's tag: balloons pop
// on it and it picks up the collectible.
class ControladorBall : public rt::ComponentOf<ControladorBall>, public AportaVolcado {
  public:
    ZIBU_COMPONENT(ControladorBall)
    static constexpr float kVelocidadMaxima = 50.0f;
    static constexpr float kEmpujon = 5.0f;             // the kick given to a ball running flat
    static constexpr float kEjeLento = 1.0f;            // an axis slower than this gets the kick
    static constexpr float kLongitudMinima = 0.00001f;  // below this the direction is none

    rt::SceneObject* burbuja = nullptr;            // the intact bubble
    rt::SceneObject* explosionBurbuja = nullptr;   // the burst bubble, hidden until the loss
    glm::vec3 velocidadInicial{0.0f};              // the launch velocity
    rt::SphereCollider* esferaCollider = nullptr;  // its own, taken when it starts
    rt::Rigidbody* rbBall = nullptr;               // its own, taken when it starts
    bool movimiento = false;                       // launched
    float velocidad = 0.0f;                        // the constant speed, at most 50
    float aumentarVelocidad = 0.0f;                // added for each balloon hit
    ControladorMenuJuego* controladorMenuJuego = nullptr;
    ControladorSonidoJuego3* controladorSonidoJuego3 = nullptr;

    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onCollisionEnter(rt::Collider& otro) override;
    void relinkCopy(const rt::CopyMap& m) override;

    // Launches the ball, only while the game is played.
    void Lanzamiento();
    // Keeps the ball from running flat along an axis: a push of 5 on an axis slower than 1.
    void VelocidadRandom();

    // v's direction (none when v is about zero) times the speed.
    static glm::vec3 VelocidadConstante(const glm::vec3& v, float velocidad);
    // The kick applied to v, with r and r2 the two uniform draws from 0..1.
    static glm::vec3 Empujon(glm::vec3 v, float r, float r2);

    // "velocidadBall" and "movimientoBall".
    void aportarVolcado(nlohmann::json& minigame) const override;

  private:
    bool perdido() const;
    void reventar();
};

}  // namespace zibu
