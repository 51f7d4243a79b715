#pragma once
#include <string>
#include <vector>

#include "platform/runtime/Component.hpp"

namespace zibu {

namespace rt {
class MeshRenderer;
}

// A picture shown frame by frame on its object's renderer, in game time, looping.
class AnimacionPantallas : public rt::ComponentOf<AnimacionPantallas> {
  public:
    ZIBU_COMPONENT(AnimacionPantallas)

    std::vector<std::string> framesTexturas;  // picture names, in order
    float velocidadAnimacion = 10.0f;         // frames per second
    rt::MeshRenderer* objectoRenderer = nullptr;
    float tiempoAnimacion = 0.0f;

    // The frame shown after that much time.
    static int Frame(float tiempo, float velocidad, int cuantos);

    void start() override;
    void update() override;
};

}  // namespace zibu
