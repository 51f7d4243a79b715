#include "home/ControladorUIMenuPrincipal.hpp"

#include "core/ControladorChZibu.hpp"
#include "core/ControladorTiendaItems.hpp"
#include "platform/runtime/Engine.hpp"

namespace zibu {

void ControladorUIMenuPrincipal::start() {
    controladorChZibu = scene().findFirst<ControladorChZibu>();
    controladorTiendaItems = scene().findFirst<ControladorTiendaItems>();
    if (!controladorChZibu) {
        engine().log().error("ControladorUIMenuPrincipal: la escena no tiene ControladorChZibu");
        return;
    }
    startRoutine("DescontarAlimentacion", DescontarAlimentacion());
    startRoutine("ReducirEstamina", ReducirEstamina());
    startRoutine("AumentarSaludEstamina", AumentarSaludEstamina());
    engine().clock().timeScale = 1.0;
}

rt::Routine ControladorUIMenuPrincipal::DescontarAlimentacion() {
    co_await rt::WaitRealtime{kPasoAlimentacion};
    auto& z = *controladorChZibu;
    if (!z.cinematicaActiva) {
        if (z.zibuAlimentacion >= 1 && !z.dormir) {
            --z.zibuAlimentacion;
        } else if (!z.dormir && z.zibuSalud >= 1) {
            --z.zibuSalud;
        }
    }
    // A failed save is logged by the save itself; the chain goes on and the next step tries again.
    z.GuardarDatosZibu();
    startRoutine("DescontarAlimentacion", DescontarAlimentacion());
}

rt::Routine ControladorUIMenuPrincipal::ReducirEstamina() {
    co_await rt::WaitRealtime{kPasoEstamina};
    auto& z = *controladorChZibu;
    if (!z.cinematicaActiva && z.zibuSalud >= 1 && z.zibuEstamina >= 1 && !z.dormir) --z.zibuEstamina;
    startRoutine("ReducirEstamina", ReducirEstamina());
}

rt::Routine ControladorUIMenuPrincipal::AumentarSaludEstamina() {
    co_await rt::WaitRealtime{kPasoSaludEstamina};
    auto& z = *controladorChZibu;
    if (!z.cinematicaActiva) {
        if (z.zibuAlimentacion >= 50 && z.zibuSalud >= 1 && z.zibuSalud <= 99) {
            ++z.zibuSalud;
            engine().log().info("Aumentando Salud");
        }
        if (z.zibuSalud >= 1 && z.zibuEstamina <= 99 && z.dormir) {
            ++z.zibuEstamina;
            engine().log().info("Aumentando Estamina");
        }
    }
    startRoutine("AumentarSaludEstamina", AumentarSaludEstamina());
}

}  // namespace zibu
