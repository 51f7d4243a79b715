/*
 * Connects the sign-in panel to the account service: awake() prepares the service, start() fills
 * the captions, and the remaining methods send requests whose answers arrive later through
 * callbacks. Those callbacks are wrapped by mientrasViva, and onDestroy() ends their validity. A
 * sign-in reaches UpdateUI() through the listener registered in awake(), which in turn starts the
 * countdown on ControladorIntro.
 */
#include "scenes/ControladorAutentificador.hpp"

#include "platform/runtime/Engine.hpp"
#include "platform/runtime/Scene.hpp"
#include "scenes/ControladorIntro.hpp"
#include "scenes/CuentaJugador.hpp"

namespace zibu {

template <class F>
auto ControladorAutentificador::mientrasViva(F fn) {
    // Holds only a weak_ptr, so a waiting callback does not keep vida_ alive; after onDestroy()
    // resets it, lock() gives null and fn, which captures this, is skipped.
    return [vida = std::weak_ptr<const bool>(vida_), fn = std::move(fn)](const rt::AccountResult& r) {
        if (vida.lock()) fn(r);
    };
}

void ControladorAutentificador::awake() {
    // The panel does not wait here: the service answers between later frames.
    servicio_ = &engine().subsystem<CuentaJugador>().servicio();
    servicio_->initialize(mientrasViva([this](const rt::AccountResult& r) {
        if (!r.ok) {
            engine().log().error("Servicios en línea no iniciados: " + r.error);
            return;
        }
        // This listener captures this without mientrasViva, so onDestroy() has to remove it. If
        // initialization fails, suscripcion_ stays 0 and there is nothing to remove.
        suscripcion_ = servicio_->addSignedInListener([this] { UpdateUI(); });
    }));
}

void ControladorAutentificador::start() {
    // Found before the captions are set, because texto() reads the language from it; without an
    // intro the first language is used.
    controladorIntro = scene().findFirst<ControladorIntro>();
    ponerTexto(textoIniciarSesion, idiomaIniciarSesion);
    ponerTexto(textoOmitir, idiomaOmitir);
    ponerTexto(textoAdministrarCuenta, idiomaAdministrarCuenta);
    ponerTexto(textoCerrarSesion, idiomaCerrarSesion);
}

void ControladorAutentificador::onDestroy() {
    // Leaving the intro abandons a sign-in still waiting for the browser: its port closes now.
    if (servicio_) servicio_->cancelSignIn();
    if (servicio_ && suscripcion_) servicio_->removeSignedInListener(suscripcion_);
    suscripcion_ = 0;
    vida_.reset();
}

void ControladorAutentificador::StartSignInAsync() {
    // Only failure is handled here; success is left to the signed-in listener.
    servicio_->signIn(mientrasViva([this](const rt::AccountResult& r) {
        if (!r.ok) engine().log().error("Inicio de sesión fallido: " + r.error);
    }));
}

void ControladorAutentificador::RefreshToken() {
    servicio_->refresh(mientrasViva([this](const rt::AccountResult& r) {
        if (!r.ok) {
            engine().log().error("Token no renovado: " + r.error);
            return;
        }
        UpdateUI();
    }));
}

void ControladorAutentificador::SignOut() {
    servicio_->signOut(mientrasViva([this](const rt::AccountResult& r) {
        if (!r.ok) engine().log().warning("Cierre de sesión: " + r.error);
    }));
    // The panel changes at once, without waiting for the service's answer.
    if (panelToken) panelToken->setActive(false);
    if (botonOmitir) botonOmitir->setActive(true);
    if (botonInicioSesion) botonInicioSesion->interactable = !botonInicioSesion->interactable;
    ponerTexto(textoIniciarSesion, idiomaIniciarSesion);
    // Stops the intro's countdown, which would otherwise still leave for the main scene.
    if (controladorIntro) controladorIntro->cancelarInicioSesion();
}

void ControladorAutentificador::OpenAccountPortal() {
    servicio_->openAccountPage(mientrasViva([this](const rt::AccountResult& r) {
        if (!r.ok) engine().log().error("No se abrió la página de la cuenta: " + r.error);
    }));
}

void ControladorAutentificador::UpdateUI() {
    if (botonInicioSesion) botonInicioSesion->interactable = false;
    if (panelToken) panelToken->setActive(true);
    if (botonOmitir) botonOmitir->setActive(false);
    ponerTexto(textoIniciarSesion, idiomaInicioSesionExitoso);
    // The routine runs on the intro, not on this panel, so cancelarInicioSesion() can stop it.
    if (controladorIntro) controladorIntro->startRoutine("tiempoIntro", controladorIntro->tiempoIntro());
}

const std::string& ControladorAutentificador::texto(const std::vector<std::string>& idiomas) const {
    static const std::string vacio;
    if (idiomas.empty()) return vacio;
    const std::size_t i = controladorIntro && controladorIntro->seleccionIdioma == 1 ? 1 : 0;
    // Falls back to the first caption when the second is absent: language 1 with a single entry
    // gives index 0.
    return idiomas[i < idiomas.size() ? i : 0];
}

void ControladorAutentificador::ponerTexto(rt::Text* etiqueta, const std::vector<std::string>& idiomas) const {
    if (etiqueta) etiqueta->text = texto(idiomas);
}

}  // namespace zibu
