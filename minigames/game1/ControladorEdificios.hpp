#pragma once
#include <array>
#include <glm/vec4.hpp>
#include <string>

#include "platform/runtime/Component.hpp"

namespace zibu {

class GeneradorEdificios;

// A building of minigame 1's city: a random bright colour each time it comes out, moves left, and
// goes back to its spawner's pool at the obstacles' limit.
class ControladorEdificios : public rt::ComponentOf<ControladorEdificios> {
  public:
    ZIBU_COMPONENT(ControladorEdificios)

    const std::array<std::string, 5> colores{"#ECF182", "#F1829E", "#CA82F1", "#82A5F1", "#82F191"};
    float velocidadEdificio = 5.0f;
    GeneradorEdificios* generadorEdificios = nullptr;

    void start() override;
    void onEnable() override;
    void update() override;
    void onTriggerEnter(rt::Collider& otro) override;

    // "#RRGGBB" as a colour with alpha 1; false for anything else.
    static bool LeerColor(const std::string& hex, glm::vec4& out);
};

}  // namespace zibu
