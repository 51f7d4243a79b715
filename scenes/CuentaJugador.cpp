/*
 * Gathers the account settings from the environment, lets the command line replace them, and
 * builds the service from them on the first call to servicio().
 */
#include "scenes/CuentaJugador.hpp"

#include <cstdlib>

namespace zibu {

namespace {

std::string variable(const char* nombre) {
    const char* v = std::getenv(nombre);
    // getenv gives null for an unset variable, from which a std::string must not be built.
    return v ? std::string(v) : std::string();
}

}  // namespace

CuentaJugador::CuentaJugador(rt::Engine& engine) : engine_(engine) {
    ajustes.issuer = variable(kVariableEmisor);
    ajustes.clientId = variable(kVariableCliente);
    ajustes.accountPage = variable(kVariablePagina);
    comandoNavegador = variable(kVariableNavegador);
}

void CuentaJugador::usarLineaDeComandos(const std::optional<std::string>& emisor,
                                        const std::optional<std::string>& cliente) {
    // An option given as empty text still replaces the environment's value; only an absent one
    // leaves it.
    if (emisor) ajustes.issuer = *emisor;
    if (cliente) ajustes.clientId = *cliente;
}

rt::AccountService& CuentaJugador::servicio() {
    if (!servicio_) {
        rt::AccountService::OpenBrowser abrir = abrirNavegador;
        if (!abrir) {
            navegador_ = std::make_unique<rt::BrowserLauncher>(comandoNavegador);
            // The raw pointer stays valid for the service because navegador_ is declared before
            // servicio_ and so is destroyed after it.
            abrir = [n = navegador_.get()](const std::string& url, std::string& why) { return n->open(url, why); };
        }
        servicio_ = std::make_unique<rt::AccountService>(
            ajustes, [&engine = engine_](std::function<void()> fn) { engine.post(std::move(fn)); }, std::move(abrir));
    }
    return *servicio_;
}

}  // namespace zibu
