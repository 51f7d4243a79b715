#pragma once
#include <vector>

#include "platform/runtime/Component.hpp"

namespace zibu {

namespace rt {
class SceneObject;
}

// Scene glue: keeps 3D objects (the shop's preview pet and foods) shown exactly while an interface
// panel is, since they live outside the panel's canvas.
class MostrarConPanel : public rt::ComponentOf<MostrarConPanel> {
  public:
    ZIBU_COMPONENT(MostrarConPanel)

    rt::SceneObject* panel = nullptr;
    std::vector<rt::SceneObject*> objetos;
    // Hidden exactly while the panel is shown: the home pet's model, which would peek between the
    // shop's cards behind its own preview.
    std::vector<rt::SceneObject*> ocultos;

    void update() override;
};

}  // namespace zibu
