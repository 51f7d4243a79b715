/*
 * Switches the home panels, offers sleep or resurrection, and drives the pet's needs with three
 * timers. Panel buttons end in paneles(), which sets all eight panels at once, so no earlier panel
 * can stay open. Each timer is a routine that waits once, applies at most a small step to the
 * shared ControladorChZibu, and starts itself again by name. start() must find the pet first,
 * because the timers use it without a null check.
 */
#include "home/ControladorUIMenuPrincipal.hpp"

#include <algorithm>

#include "core/ControladorChZibu.hpp"
#include "core/ControladorTiendaItems.hpp"
#include "home/GiroMascota.hpp"
#include "platform/runtime/Engine.hpp"
#include "shared/ControladorSonidoPrincipal.hpp"

namespace zibu {

namespace {
void mostrar(rt::SceneObject* o, bool on) {
    if (o) o->setActive(on);
}
}  // namespace

void ControladorUIMenuPrincipal::start() {
    chZibuMirarGirar = scene().findFirst<GiroMascota>();
    controladorChZibu = scene().findFirst<ControladorChZibu>();
    controladorTiendaItems = scene().findFirst<ControladorTiendaItems>();
    controladorSonidoPrincipal = scene().findFirst<ControladorSonidoPrincipal>();
    if (!controladorChZibu) {
        engine().log().error("ControladorUIMenuPrincipal: la escena no tiene ControladorChZibu");
        return;
    }
    // Reached only when the pet was found; the three routines dereference controladorChZibu
    // directly.
    startRoutine("DescontarAlimentacion", DescontarAlimentacion());
    startRoutine("ReducirEstamina", ReducirEstamina());
    startRoutine("AumentarSaludEstamina", AumentarSaludEstamina());
    engine().clock().timeScale = 1.0;
}

void ControladorUIMenuPrincipal::update() {
    if (!controladorChZibu) return;
    const auto& z = *controladorChZibu;
    // Stamina 10 while awake counts as tired, 11 does not. Setting the pet's dormir flag makes
    // this false, so the strip disappears once the pet sleeps. Death takes precedence, and the two
    // buttons are never shown together.
    const bool cansado = z.zibuEstamina <= 10 && !z.dormir;
    mostrar(menuPrincipalAbajo, z.zibuMuerte || cansado);
    mostrar(resurreccion, z.zibuMuerte);
    mostrar(dormir, !z.zibuMuerte && cansado);
}

void ControladorUIMenuPrincipal::paneles(std::initializer_list<Panel> mostrados) {
    // The position in this array is the Panel value, so both lists must keep the same order.
    // paneles({Info}) shows index 1 and hides the other seven.
    rt::SceneObject* todos[kPaneles] = {interfazMenuPrincipal,    interfazMenuInfo,     interfazMenuTienda,
                                        interfazSubMenuAlimentos, botonCerrarAlimentos, interfazMenuJuegos,
                                        interfazModoFoto,         interfazResurrecion};
    for (int i = 0; i < kPaneles; ++i)
        mostrar(todos[i],
                std::find(mostrados.begin(), mostrados.end(), static_cast<Panel>(i)) != mostrados.end());
}

void ControladorUIMenuPrincipal::sonidoMenu() {
    if (controladorSonidoPrincipal) controladorSonidoPrincipal->PlayUIMenu();
}

void ControladorUIMenuPrincipal::BotonCerrarGeneral() {
    if (controladorSonidoPrincipal) controladorSonidoPrincipal->PlayUICerrar();
    paneles({Principal});
}

void ControladorUIMenuPrincipal::BotonInfo() {
    sonidoMenu();
    paneles({Info});
}

void ControladorUIMenuPrincipal::BotonTienda() {
    sonidoMenu();
    paneles({Tienda});
}

void ControladorUIMenuPrincipal::BotonMenuJuegos() {
    sonidoMenu();
    paneles({Juegos});
}

void ControladorUIMenuPrincipal::BotonModoFoto() {
    sonidoMenu();
    paneles({Foto});
}

void ControladorUIMenuPrincipal::BotonResurreccion() {
    sonidoMenu();
    paneles({Resurreccion});
}

// Eases the pet back to its rest pose, then looks for a food with a nonzero count. One is enough
// to open the food menu, whose close button is a panel of its own and must be listed too.
void ControladorUIMenuPrincipal::BotonSubMenuAlimentos() {
    sonidoMenu();
    if (chZibuMirarGirar) chZibuMirarGirar->RegresarZibu(true);
    if (controladorTiendaItems) {
        for (std::int32_t c : controladorTiendaItems->cantidadAlimentos) {
            if (c != 0) {
                paneles({Alimentos, CerrarAlimentos});
                return;
            }
        }
    }
    // Nothing to eat: straight to the food section of the shop.
    BotonTienda();
    // BotonTienda only opens the shop panel; this picks the section inside it, which would
    // otherwise stay on whichever was used last.
    MenuTiendaBotonSeccionAlimentos();
}

void ControladorUIMenuPrincipal::MenuTiendaBotonSeccionAlimentos() {
    mostrar(seccionSkins, false);
    mostrar(seccionAcc1, false);
    mostrar(seccionAcc2, false);
    mostrar(seccionAcc3, false);
    mostrar(seccionAlimentos, true);
    mostrar(previewSkins, false);
    mostrar(previewAccesorios, false);
    mostrar(accesorios1, false);
    mostrar(accesorios2, false);
    mostrar(accesorios3, false);
    mostrar(previewAlimentos, true);
}

void ControladorUIMenuPrincipal::BotonDormir() {
    sonidoMenu();
    mostrar(dormir, false);
    // Not saved here: the next feeding step saves it.
    if (controladorChZibu) controladorChZibu->dormir = true;
}

// Every 20 seconds food drops by one; once it is at 0, health drops instead. With food 2 and
// health 50, the third step is the first to cost health, leaving 49. Sleep and cinematics stop
// both losses, but the save still happens on each step.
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

// One point every 6 seconds while awake and alive, so falling from 100 to the tired limit of 10
// takes 90 steps, or 540 seconds.
rt::Routine ControladorUIMenuPrincipal::ReducirEstamina() {
    co_await rt::WaitRealtime{kPasoEstamina};
    auto& z = *controladorChZibu;
    if (!z.cinematicaActiva && z.zibuSalud >= 1 && z.zibuEstamina >= 1 && !z.dormir) --z.zibuEstamina;
    startRoutine("ReducirEstamina", ReducirEstamina());
}

// Health and stamina are judged separately on each one-second step. Health needs food of at least
// 50 and does not rise from 0, so a dead pet cannot heal itself; stamina rises only during sleep.
// The upper test of 99 makes 100 the last value reached.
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
