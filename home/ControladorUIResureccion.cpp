/*
 * Runs the held purchase that revives the pet. Press and release only set comprando1; each frame
 * barra() moves the fill and, when it is full, charges the player, and precios() then recomputes
 * the price for the next frame. That order makes the charge equal to the price already on screen.
 * A successful purchase closes the panel through the main menu after a short delay.
 */
#include "home/ControladorUIResureccion.hpp"

#include "core/ControladorChZibu.hpp"
#include "home/ControladorUIMenuPrincipal.hpp"
#include "platform/runtime/Engine.hpp"
#include "shared/ControladorSonidoPrincipal.hpp"

namespace zibu {

void ControladorUIResureccion::start() {
    controladorChZibu = scene().findFirst<ControladorChZibu>();
    controladorSonidoPrincipal = scene().findFirst<ControladorSonidoPrincipal>();
    controladorUIMenuPrincipal = scene().findFirst<ControladorUIMenuPrincipal>();
}

void ControladorUIResureccion::update() {
    if (!controladorChZibu) return;
    barra();
    precios();
}

// Cuts the buying sound, both when the button is released early and when the bar fills.
void ControladorUIResureccion::pararInterfaz() {
    if (controladorSonidoPrincipal && controladorSonidoPrincipal->audioInterfaz)
        controladorSonidoPrincipal->audioInterfaz->stop();
}

void ControladorUIResureccion::ClicDownComprar1() {
    if (controladorSonidoPrincipal) controladorSonidoPrincipal->PlayUIComprando();
    comprando1 = true;
}

void ControladorUIResureccion::ClicUpComprar1() {
    pararInterfaz();
    comprando1 = false;
}

void ControladorUIResureccion::ConfirmarCompra() {
    if (controladorUIMenuPrincipal) controladorUIMenuPrincipal->BotonCerrarGeneral();
}

void ControladorUIResureccion::barra() {
    const double dt = engine().clock().deltaTime;
    // Fills in one second of holding and drains ten times as fast: released at 0.5, it is empty
    // after 0.05 seconds.
    barraCompra1 += comprando1 ? dt : -10.0 * dt;
    if (barraCompra1 >= 1.0) {
        pararInterfaz();
        barraCompra1 = 0.0;
        // Ends the hold, so keeping the button down does not start a second purchase; a new press
        // is needed.
        comprando1 = false;
        if (controladorSonidoPrincipal) controladorSonidoPrincipal->PlayUICompraFallida();
        auto& z = *controladorChZibu;
        if (z.zibuMuerte) {
            // The prices are last frame's, the ones on screen.
            z.zibuDinero -= precioEstrellas;
            // seleccionLunas is last frame's choice and stays 0 when there are no moons, so it is
            // checked against the current size before indexing.
            if (seleccionLunas >= 0 && static_cast<std::size_t>(seleccionLunas) < z.zibuLunas.size())
                z.zibuLunas[static_cast<std::size_t>(seleccionLunas)] -= precioLunas;
            z.zibuSalud = kSaludResucitado;
            z.zibuAlimentacion = kAlimentacionResucitado;
            if (controladorSonidoPrincipal) controladorSonidoPrincipal->PlayUICompraConfirmada();
            // Drops a close that is still pending, so that only the latest one runs.
            cancelInvoke("ConfirmarCompra");
            invoke("ConfirmarCompra", kRetrasoConfirmar, [this] { ConfirmarCompra(); });
        }
    } else if (barraCompra1 <= 0.0) {
        barraCompra1 = 0.0;
    }
    if (botonCompraPresionado1) botonCompraPresionado1->setFill(static_cast<float>(barraCompra1));
}

void ControladorUIResureccion::precios() {
    const auto& z = *controladorChZibu;
    if (textoDineroTotal) textoDineroTotal->text = std::to_string(z.zibuDinero);
    for (std::size_t g = 1; g < textoLunasTotal.size(); ++g)
        if (textoLunasTotal[g] && g < z.zibuLunas.size())
            textoLunasTotal[g]->text = std::to_string(z.zibuLunas[g]);

    // The largest pile; ties go to the lowest grade.
    std::size_t mejor = 0;
    // Grade 0 takes part in the choice although its total is not listed above. With counts 2, 5, 5
    // the strict comparison keeps index 1.
    std::int32_t cuenta = z.zibuLunas.empty() ? 0 : z.zibuLunas[0];
    for (std::size_t g = 1; g < z.zibuLunas.size(); ++g) {
        if (z.zibuLunas[g] > cuenta) {
            cuenta = z.zibuLunas[g];
            mejor = g;
        }
    }
    seleccionLunas = static_cast<std::int32_t>(mejor);
    // Integer division rounds the price down: a pile of 5 costs 2 and leaves 3, and a pile of 1
    // costs nothing. The stars follow the same rule.
    precioLunas = cuenta / 2;
    if (precio1Lunas) precio1Lunas->text = std::to_string(precioLunas);
    precioEstrellas = z.zibuDinero / 2;
    if (precio1Estrellas) precio1Estrellas->text = std::to_string(precioEstrellas);
    for (std::size_t j = 0; j < UILunas.size(); ++j)
        if (UILunas[j]) UILunas[j]->setActive(j == mejor);
}

}  // namespace zibu
