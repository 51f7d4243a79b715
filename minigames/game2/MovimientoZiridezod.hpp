#pragma once
#include <array>

#include "platform/runtime/Component.hpp"

namespace zibu {

namespace rt {
class SceneObject;
}
class ControladorGeneradorZiridezod;

// The collectible's carrier in minigame 2: spins like an asteroid carrier, the collectible in one of
// the same three lanes, and hides itself once the collectible spawner is no longer out.
class MovimientoZiridezod : public rt::ComponentOf<MovimientoZiridezod> {
  public:
    ZIBU_COMPONENT(MovimientoZiridezod)
    static constexpr float kVelocidad = 5.0f;  // degrees per second

    ControladorGeneradorZiridezod* controladorGeneradorZiridezod = nullptr;
    rt::SceneObject* zibucito = nullptr;  // the collectible, a child of this carrier
    float velActual = kVelocidad;
    const std::array<float, 3> posicionAsteroide{-4.0f, 0.0f, 4.0f};

    void onEnable() override;
    void start() override;
    void update() override;
    void relinkCopy(const rt::CopyMap& m) override;
};

}  // namespace zibu
