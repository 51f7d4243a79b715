#pragma once
#include <vector>

#include "platform/ui/Widgets.hpp"

namespace zibu {

// Tabs with a selected state: the tab whose section is shown is lit, the others are plain, so the
// player sees where they are.
class Pestanas : public rt::ComponentOf<Pestanas> {
  public:
    ZIBU_COMPONENT(Pestanas)
    struct Par {
        rt::Button* pestana = nullptr;
        rt::SceneObject* seccion = nullptr;
    };
    std::vector<Par> pares;
    glm::vec4 encendida{0.98f, 0.72f, 0.36f, 1.0f};
    glm::vec4 apagada{0.95f, 0.90f, 0.84f, 1.0f};

    void update() override;
};

}  // namespace zibu
