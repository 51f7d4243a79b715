#pragma once
#include <array>
#include <string>

#include "platform/runtime/Component.hpp"

namespace zibu {

namespace rt {
class Animator;
class ParticleEffect;
class SceneObject;
}  // namespace rt
class ChZibuContacto;
class ControladorChZibu;
class ControladorSonidoPrincipal;

// Turns the pet's needs into what the player sees: expression, body state, thought bubbles, sleep,
// and an idle animation with a voice after 30 s without interaction.
class ChZibuExpresiones : public rt::ComponentOf<ChZibuExpresiones> {
  public:
    ZIBU_COMPONENT(ChZibuExpresiones)

    static constexpr double kEsperaAnimEstado = 30.0;
    static constexpr double kDuracionAnimEstado = 5.0;

    rt::Animator* expresiones = nullptr;
    const std::array<std::string, 4> activadorAnimEstado{"Estado_1", "Estado_2", "Estado_3", "Estado_4"};
    double guardarTiempo = 0.0;  // game seconds
    bool valAnimEstado = false;
    rt::SceneObject* uiMenuPrincipal = nullptr;
    rt::SceneObject* particulaSueno = nullptr;
    rt::SceneObject* particulaSalud = nullptr;
    rt::SceneObject* particulaHambre = nullptr;
    rt::SceneObject* particulaDormir = nullptr;
    rt::ParticleEffect* particulaMareada = nullptr;
    rt::ParticleEffect* particulaGolpe = nullptr;
    ChZibuContacto* chZibuContacto = nullptr;
    ControladorChZibu* controladorChZibu = nullptr;
    ControladorSonidoPrincipal* controladorSonidoPrincipal = nullptr;

    double GuardarTiempo() const { return guardarTiempo; }
    void GuardarTiempo(double t) { guardarTiempo = t; }
    // Sets it to now: a stroke, strike or meal restarts the wait for the idle animation.
    void GuardarTiempoAhora();
    bool ValAnimEstado() const { return valAnimEstado; }

    void start() override;
    void update() override;
    void CambiarAnimEstado();

  private:
    void burbujas();
    void sueno();
    void animEstado();
    void estadoCuerpo();
    void expresion();
};

}  // namespace zibu
