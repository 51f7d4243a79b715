#pragma once
#include <array>

#include "platform/ui/Widgets.hpp"

namespace zibu {

class ControladorChZibu;

// The home screen's status corner: the three needs as small bars and the stars and moons, read
// from the pet every frame. It only shows; the info panel stays where the numbers are told.
class EstadoPrincipal : public rt::ComponentOf<EstadoPrincipal> {
  public:
    ZIBU_COMPONENT(EstadoPrincipal)
    rt::Image* energia = nullptr;
    rt::Image* salud = nullptr;
    rt::Image* hambre = nullptr;
    rt::Text* estrellas = nullptr;
    std::array<rt::Text*, 5> lunas{};  // grades 1..5

    void start() override;
    void update() override;

  private:
    ControladorChZibu* controladorChZibu = nullptr;
};

}  // namespace zibu
