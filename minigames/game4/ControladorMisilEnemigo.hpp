#pragma once
#include "platform/runtime/Component.hpp"

namespace zibu {

namespace rt {
class SceneObject;
}
class ControladorBaseLanzamisiles;

// A homing missile of the base: flies straight at 1.5 times its speed for 1 s, then homes in on the
// rover. It goes back to the base's pool when it hits the rover, and explodes on the spot for 1 s
// on an object tagged "LimitePlayer", harmless (collider off) until it is launched again and its
// first second is over. Once per flight. The missile is a kinematic trigger moved by this component;
// to end the game on the rover it bears the obstacle tag.
class ControladorMisilEnemigo : public rt::ComponentOf<ControladorMisilEnemigo> {
  public:
    ZIBU_COMPONENT(ControladorMisilEnemigo)
    static constexpr double kTiempoRecto = 1.0;      // game seconds of straight flight
    static constexpr double kTiempoExplosion = 1.0;  // game seconds on the spot after a limit
    static constexpr float kFactorRecto = 1.5f;      // the straight flight's speed over velocidad
    static constexpr float kLongitudMinima = 0.00001f;

    float velocidad = 0.0f;                // units per second
    float velocidadGiro = 0.0f;            // fraction of the turn made per second
    bool modoAtaque = false;               // homing
    bool misilDesactivado = false;         // exploding, waiting to be taken back
    rt::Collider* colisionador = nullptr;  // its own, taken when it starts
    rt::SceneObject* refMisil = nullptr;   // the visible body
    rt::SceneObject* explosion = nullptr;
    rt::SceneObject* jugador = nullptr;  // the rover, looked up by its tag while homing
    ControladorBaseLanzamisiles* controladorBaseLanzamisiles = nullptr;

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onTriggerEnter(rt::Collider& otro) override;
    void relinkCopy(const rt::CopyMap& m) override;

    void ActivarModoAtaque();
    void DesactivarObjeto();

  private:
    void programarAtaque();
    void volverAlPool();
};

}  // namespace zibu
