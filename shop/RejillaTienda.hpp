#pragma once
#include <glm/vec2.hpp>
#include <vector>

#include "platform/runtime/Component.hpp"

namespace zibu {

namespace rt {
class SceneObject;
}

// Scene glue: lays a section's item buttons out in a grid, in list order, leaving out the ones that
// are hidden (items offered only during other events), so the shown ones never leave holes.
class RejillaTienda : public rt::ComponentOf<RejillaTienda> {
  public:
    ZIBU_COMPONENT(RejillaTienda)

    std::vector<rt::SceneObject*> botones;
    glm::vec2 primera{0.0f};  // the first cell's centre, from the parent's top-left corner (y down)
    glm::vec2 paso{0.0f};     // from one cell to the next, across and down
    int columnas = 4;

    // The centre of cell i, as an anchored position from the top-left corner.
    glm::vec2 celda(int i) const;
    void onEnable() override { ordenar(); }
    void update() override { ordenar(); }
    void ordenar();
};

}  // namespace zibu
