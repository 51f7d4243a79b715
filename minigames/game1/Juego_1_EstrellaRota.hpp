#pragma once
#include "platform/runtime/Component.hpp"

namespace zibu {

namespace rt {
class SceneObject;
}

// A piece of the burst star: flies off from where the star was and goes 5 s later.
class Juego_1_EstrellaRota : public rt::ComponentOf<Juego_1_EstrellaRota> {
  public:
    ZIBU_COMPONENT(Juego_1_EstrellaRota)
    static constexpr double kVida = 5.0;

    float fuerzaSalto = 10.0f;
    rt::SceneObject* PlayerZibu = nullptr;

    void start() override;
    void EsperarActivar();
};

}  // namespace zibu
