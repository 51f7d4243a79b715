#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include "home/GiroMascota.hpp"
#include "platform/runtime/Component.hpp"

namespace zibu {

namespace rt {
class Animator;
class SceneObject;
}  // namespace rt
class ChZibuContacto;
class ChZibuExpresiones;
class ControladorChZibu;
class ControladorSonidoPrincipal;
class ControladorUIAlimentos;

// Moves the pet in answer to the pointer: the stroking animation and voice, the gaze that follows a
// dragged food, and turning by dragging across the screen with an ease back to the rest pose.
class ChZibuMirarGirar : public rt::ComponentOf<ChZibuMirarGirar>, public GiroMascota {
  public:
    ZIBU_COMPONENT(ChZibuMirarGirar)

    static constexpr double kEsperaVozCaricia = 5.0;

    const float velRotacionZibu = 250.0f;
    glm::quat rotacionInicialZibu{1, 0, 0, 0};
    const float velocidadBleendTree = 1.0f;
    rt::Animator* mirar = nullptr;
    bool audioReproducido = false;
    bool regresarZibu = false;  // ease back to the rest rotation
    bool modoFoto = false;      // photo mode: keep the pose the player gave
    rt::SceneObject* uiMenuPrincipal = nullptr;
    rt::SceneObject* uiMenuFoto = nullptr;
    ChZibuContacto* chZibuContacto = nullptr;
    ControladorChZibu* controladorChZibu = nullptr;
    ChZibuExpresiones* chZibuExpresiones = nullptr;
    ControladorUIAlimentos* controladorUIAlimentos = nullptr;
    ControladorSonidoPrincipal* controladorSonidoPrincipal = nullptr;

    bool RegresarZibu() const override { return regresarZibu; }
    void RegresarZibu(bool v) override { regresarZibu = v; }
    bool ModoFoto() const override { return modoFoto; }
    void ModoFoto(bool v) override { modoFoto = v; }

    void start() override;
    void update() override;
    void RegresarGiro();
    void AcariciarAudio();

    // The pointer on a -1..1 scale: -1 at the left (bottom) edge, 0 at the centre.
    static glm::vec2 PosicionNormalizada(glm::vec2 pixeles, int ancho, int alto);

  private:
    void caricia();
    void ZibuMirar();
    void ZibuGirar();
};

}  // namespace zibu
