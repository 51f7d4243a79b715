#pragma once
#include "platform/runtime/Component.hpp"

namespace zibu {

namespace rt {
class SceneObject;
}
class ControladorMenuJuego;

// Brings in the enemy ships: the first from threshold N1, the second from N3. Ships once shown stay.
class ControladorMasterNaves : public rt::ComponentOf<ControladorMasterNaves> {
  public:
    ZIBU_COMPONENT(ControladorMasterNaves)

    rt::SceneObject* naveEnemiga1 = nullptr;  // hidden at first
    rt::SceneObject* naveEnemiga2 = nullptr;  // hidden at first
    ControladorMenuJuego* controladorMenuJuego = nullptr;

    void start() override;
    void update() override;
};

}  // namespace zibu
