#pragma once
#include "platform/runtime/Component.hpp"

namespace zibu {

// Scrolls the floor's pattern to the left, so the ground seems to run under the star.
class ControladorPiso : public rt::ComponentOf<ControladorPiso> {
  public:
    ZIBU_COMPONENT(ControladorPiso)
    const float velocidad = -0.6f;  // texture widths per second

    void update() override;
};

}  // namespace zibu
