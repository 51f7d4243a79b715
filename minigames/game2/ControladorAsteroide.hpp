#pragma once
#include "platform/render/Material.hpp"
#include "platform/runtime/Component.hpp"

namespace zibu {

namespace rt {
class AudioSource;
class MeshRenderer;
}  // namespace rt
class ControladorMenuJuego;
class MovimientoAsteroide;

// An asteroid's rock: as many hit points as its size; each shot but the last flashes it white for
// 0.1 s, the last bursts it for a point. The ship or an obstacle bursts it without a point; a limit
// or the collectible takes it away quietly.
class ControladorAsteroide : public rt::ComponentOf<ControladorAsteroide> {
  public:
    ZIBU_COMPONENT(ControladorAsteroide)
    static constexpr double kEsperaVida = 0.1;  // the carrier's size is set by then
    static constexpr double kDuracionDestello = 0.1;

    int vidaAsteroide = 0;
    rt::Material materialBlanco;                         // the flash, given by the scene
    rt::Material materialOriginal;                       // the rock's own, taken when it starts
    MovimientoAsteroide* movimientoAsteroide = nullptr;  // its carrier, a link inside the template
    ControladorMenuJuego* controladorMenuJuego = nullptr;

    // Optional, not part of the rock's rules: a channel of the carrier template played at every
    // hit of a shot, for the hit sound.
    rt::AudioSource* sonidoImpacto = nullptr;

    void start() override;
    void onEnable() override;
    void onTriggerEnter(rt::Collider& otro) override;
    void relinkCopy(const rt::CopyMap& m) override;

    // Hit points from the whole part of the rock's local x scale.
    void CambiarVidaAsteroide();
    // The white flash: white, 0.1 s of game time, then the rock's own material.
    rt::Routine CambiarMaterial();

    // The renderer whose material flashes: the rock's own.
    rt::MeshRenderer* renderer() const { return renderer_; }

  private:
    void ponerMaterial(const rt::Material& m);
    void romper();  // material back, the carrier bursts, the rock hides
    rt::MeshRenderer* renderer_ = nullptr;
};

}  // namespace zibu
