#pragma once
#include "platform/runtime/Component.hpp"

namespace zibu {

// Decor of a burst: each time its object is shown, its glowing ball swells and collapses and the
// particle effects on it and on its children fire. The ball's size is its local scale over the burst,
// so a burst under a scaled parent (a rock's pieces) grows with that parent.
class EfectoExplosion : public rt::ComponentOf<EfectoExplosion> {
  public:
    ZIBU_COMPONENT(EfectoExplosion)

    float duracion = 0.45f;      // game seconds from the showing to the end
    float escalaInicial = 0.3f;  // the ball's local scale when shown
    float escalaFinal = 1.6f;    // at its biggest, before it collapses
    float opacidad = 0.9f;       // the ball's opacity when shown

    void onEnable() override;
    void update() override;

  private:
    void pintar(float u);
    float tiempo_ = 0.0f;
};

}  // namespace zibu
