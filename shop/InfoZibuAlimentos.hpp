#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/Component.hpp"

namespace zibu {

// A food of the shop's catalogue: what eating it does. A food whose health value is above 0 is a
// medicine: eating it sets health to that value; an ordinary food adds its (0 or negative) value.
class InfoZibuAlimentos : public rt::ComponentOf<InfoZibuAlimentos> {
  public:
    ZIBU_COMPONENT(InfoZibuAlimentos)
    std::int32_t numero = 0;
    std::int32_t alimentacion = 0;
    std::int32_t salud = 0;
    std::vector<std::string> idiomas;  // the name, [Spanish, English]

    bool esMedicina() const { return salud > 0; }
};

}  // namespace zibu
