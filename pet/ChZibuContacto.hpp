#pragma once
#include <array>
#include <string>

#include "platform/runtime/Component.hpp"

namespace zibu {

namespace rt {
class Animator;
class Camera;
struct Collider;
class ParticleEffect;
class SceneObject;
}  // namespace rt
class ChZibuExpresiones;
class ControladorChZibu;
class ControladorSonidoPrincipal;
class ControladorUIMenuPrincipal;

// Tells apart what a finger does to the pet: being over it, stroking it, striking it (a tap released
// within 0.2 s). Owns the flag that opens and closes the pet to strikes.
class ChZibuContacto : public rt::ComponentOf<ChZibuContacto> {
  public:
    ZIBU_COMPONENT(ChZibuContacto)

    static constexpr double kTiempoGolpe = 0.2;
    static constexpr double kEsperaCaricia = 0.5;
    static constexpr double kEnfriamientoCaricia = 1.5;
    static constexpr double kEnfriamientoGolpeSuave = 0.5;
    static constexpr double kEnfriamientoGolpeFuerte = 3.5;
    static constexpr float kDistanciaRayo = 100.0f;

    bool zibuContacto = false;
    bool zibuContacto2 = false;
    bool zibuContacto3 = false;
    double tiempoClic = 0.0;
    rt::Animator* golpear = nullptr;
    const std::array<std::string, 3> activadorGolpe{"Golpe_1", "Golpe_2", "Golpe_3"};
    bool permitirGolpe = true;
    rt::Collider* coll = nullptr;
    rt::Camera* camara = nullptr;  // the scene's main camera, looked up when it starts
    rt::SceneObject* uiMenuPrincipal = nullptr;
    ControladorChZibu* controladorChZibu = nullptr;
    ChZibuExpresiones* chZibuExpresiones = nullptr;
    ControladorUIMenuPrincipal* controladorUIMenuPrincipal = nullptr;
    // Scene glue: a little burst of stars off the face on a light strike, so a poke is seen.
    rt::ParticleEffect* particulaToque = nullptr;
    ControladorSonidoPrincipal* controladorSonidoPrincipal = nullptr;

    bool ZibuContacto() const { return zibuContacto; }
    bool ZibuContacto2() const { return zibuContacto2; }
    bool ZibuContacto3() const { return zibuContacto3; }

    void start() override;
    void update() override;
    void onPointerDown(const rt::PointerEvent&) override;
    void onPointerUp(const rt::PointerEvent&) override;
    void ActivarPermitirGolpe();

  private:
    void cerrarGolpes(double segundos);
};

}  // namespace zibu
