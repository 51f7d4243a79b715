#pragma once
#include <string>

#include "platform/runtime/Component.hpp"

namespace zibu {

namespace rt {
class SceneObject;
class Animator;
struct Text;
}  // namespace rt
class ControladorChZibu;
class ControladorSonidoPrincipal;

// The opening cinematic of the first arrival home: the title over the garden seen from a cinematic
// camera until the player presses start, then the title closes, the camera travels to its place for
// play and the home menu is shown. The pet's needs stand still meanwhile.
class ControladorCinematicaInicial : public rt::ComponentOf<ControladorCinematicaInicial> {
  public:
    ZIBU_COMPONENT(ControladorCinematicaInicial)

    static constexpr float kVelocidadCamara = 50.0f;  // units per second
    static constexpr float kGiroCamara = 10.0f;       // degrees per second
    static constexpr double kPanelIntroduccion = 1.0;
    static constexpr double kEsperaCamara = 1.0;
    static constexpr double kEsperaMenu = 3.5;
    static constexpr const char* kCerrarTitulo = "cerrar_titulo";

    ControladorSonidoPrincipal* controladorSonidoPrincipal = nullptr;
    ControladorChZibu* controladorChZibu = nullptr;
    rt::Animator* animTitulo = nullptr;
    rt::SceneObject* panelIntroduccion = nullptr;
    rt::SceneObject* textPressStart = nullptr;
    rt::SceneObject* botonPressStart = nullptr;
    rt::SceneObject* menuPrincipal = nullptr;
    rt::Text* textVersion = nullptr;
    rt::SceneObject* posicionCinematica = nullptr;
    rt::SceneObject* posicionGameplay = nullptr;
    rt::SceneObject* objectCamara = nullptr;
    bool camaraMoviendose = false;

    void start() override;
    void update() override;

    void BotonPressStart();
    void MoverCamara();
    void ActivarMenuPrincipal();
    void DesactivarPanelIntroduccion();

    // The game's version as the build gives it, the same as `zibu --version` prints.
    static std::string versionJuego();

  private:
    void moverCamara(float dt);
};

}  // namespace zibu
