#pragma once
#include <glm/vec3.hpp>

#include "platform/runtime/Component.hpp"

namespace zibu {

namespace rt {
class Animator;
class Camera;
class SceneObject;
}  // namespace rt
class ChZibuContacto;
class ChZibuExpresiones;
class ControladorChZibu;
class ControladorUIAlimentos;
class ControladorTiendaItems;
class ControladorSonidoPrincipal;

// On each draggable food model: drag it onto the pet; on release the pet eats it, refuses it, or
// lets it drop, and both save files are written.
class moverAlimento : public rt::ComponentOf<moverAlimento> {
  public:
    ZIBU_COMPONENT(moverAlimento)

    rt::Camera* canvasCamara = nullptr;
    rt::SceneObject* posicionAlimento = nullptr;
    glm::vec3 offset{0.0f};
    rt::SceneObject* zibu = nullptr;
    rt::Animator* comer = nullptr;
    ChZibuContacto* chZibuContacto = nullptr;
    ChZibuExpresiones* chZibuExpresiones = nullptr;
    ControladorChZibu* controladorChZibu = nullptr;
    ControladorUIAlimentos* controladorUIAlimentos = nullptr;
    ControladorTiendaItems* controladorTiendaItems = nullptr;
    ControladorSonidoPrincipal* controladorSonidoPrincipal = nullptr;

    void start() override;
    void onPointerDown(const rt::PointerEvent& e) override;
    void onPointerDrag(const rt::PointerEvent& e) override;
    void onPointerUp(const rt::PointerEvent& e) override;

    void ExpresionComer();
    void RechazarComida();

  private:
    glm::vec3 puntoEscena(const rt::PointerEvent& e) const;
    void colisionador(bool on);
};

}  // namespace zibu
