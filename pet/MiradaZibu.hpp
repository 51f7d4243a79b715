#pragma once
#include <array>
#include <glm/vec3.hpp>

#include "platform/runtime/Component.hpp"

namespace zibu {

namespace rt {
class Animator;
class SceneObject;
}  // namespace rt

// Shows the gaze blend of the pet's animator ("Mirar_X", "Mirar_Y", each -1..1) by moving the eyes
// within the face, so the pet visibly looks at a dragged food.
class MiradaZibu : public rt::ComponentOf<MiradaZibu> {
  public:
    ZIBU_COMPONENT(MiradaZibu)
    float alcanceX = 0.07f, alcanceY = 0.05f;  // how far the eyes move at the ends, in units

    void start() override;
    void update() override;

  private:
    rt::Animator* animador_ = nullptr;
    std::array<rt::SceneObject*, 2> ojos_{};
    std::array<glm::vec3, 2> reposo_{};
};

}  // namespace zibu
