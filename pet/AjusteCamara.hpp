#pragma once
#include "platform/runtime/Component.hpp"

namespace zibu {

// Keeps the home camera's view wide enough on tall (portrait) screens: below the reference aspect
// the vertical field of view grows so that the horizontal one stays what it is at that aspect.
class AjusteCamara : public rt::ComponentOf<AjusteCamara> {
  public:
    ZIBU_COMPONENT(AjusteCamara)
    float campoVertical = 40.0f;  // degrees, at the reference aspect and wider
    float aspectoReferencia = 1.25f;

    void update() override;
};

}  // namespace zibu
