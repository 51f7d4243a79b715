#pragma once
#include "platform/runtime/Component.hpp"

namespace zibu {

class ControladorChZibu;
class ControladorTiendaItems;

// The home menu. Runs the pet's three need timers on real time while the home scene is loaded.
class ControladorUIMenuPrincipal : public rt::ComponentOf<ControladorUIMenuPrincipal> {
  public:
    ZIBU_COMPONENT(ControladorUIMenuPrincipal)

    static constexpr double kPasoAlimentacion = 20.0;
    static constexpr double kPasoEstamina = 6.0;
    static constexpr double kPasoSaludEstamina = 1.0;

    void start() override;

    rt::Routine DescontarAlimentacion();
    rt::Routine ReducirEstamina();
    rt::Routine AumentarSaludEstamina();

    ControladorChZibu* controladorChZibu = nullptr;
    ControladorTiendaItems* controladorTiendaItems = nullptr;
};

}  // namespace zibu
