#pragma once
#include <array>

#include "platform/runtime/Component.hpp"

namespace zibu {

namespace rt {
class AudioSource;
class SceneObject;
}  // namespace rt
class GeneradorAsteroides;

// An asteroid carrier: spins slowly about its own y axis so that its rock, set off-centre in one of
// three lanes, sweeps toward the player. Each time it comes into play it draws the lane, the size
// (also the rock's hit points) and the rock's tumble; it stops when the rock bursts or leaves, and
// goes back to the spawner's pool 2 s or 1 s later.
class MovimientoAsteroide : public rt::ComponentOf<MovimientoAsteroide> {
  public:
    ZIBU_COMPONENT(MovimientoAsteroide)
    static constexpr float kVelocidad = 5.0f;        // degrees per second
    static constexpr double kEsperaDestruido = 2.0;  // game seconds, pieces shown
    static constexpr double kEsperaDesactivado = 1.0;

    // Links inside the carrier template.
    rt::SceneObject* asteroide = nullptr;            // the rock, with ControladorAsteroide
    rt::SceneObject* explosionAsteroides = nullptr;  // the pieces group, each with AsteroideExplotando
    rt::SceneObject* pExplosion = nullptr;           // a further burst effect, scaled with the rock
    float velActual = kVelocidad;
    const std::array<float, 3> posicionAsteroide{-4.0f, 0.0f, 4.0f};  // the lanes: the rock's local x
    const std::array<float, 4> tamanosAsteroide{1.0f, 2.0f, 3.0f, 4.0f};
    GeneradorAsteroides* generadorAsteroides = nullptr;

    // Optional, not part of the carrier's rules: a channel of the carrier template played when the
    // rock bursts (DestruirAsteroide), for the burst sound.
    rt::AudioSource* sonidoExplosion = nullptr;

    void onEnable() override;
    void start() override;
    void update() override;
    void relinkCopy(const rt::CopyMap& m) override;

    // The rock burst: stop, show the pieces, back to the pool after 2 s.
    void DestruirAsteroide();
    // The rock left quietly: stop, back to the pool after 1 s.
    void DesactivarAsteroide();
    // The scheduled return to the pool.
    void ReiniciarAsteroide();

    bool enJuego() const { return enJuego_; }

  private:
    void programarRegreso(double espera);
    bool enJuego_ = false;  // from its activation to its return: it returns once per run
};

}  // namespace zibu
