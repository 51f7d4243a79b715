#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/runtime/Engine.hpp"
#include "platform/services/AccountService.hpp"
#include "platform/services/Browser.hpp"

namespace zibu {

// The game's account service for this engine, with its settings: the provider's issuer and the
// game's client id there ($ZIBU_ACCOUNT_ISSUER, $ZIBU_ACCOUNT_CLIENT_ID; the command line wins), the
// account page ($ZIBU_ACCOUNT_PAGE, else the issuer) and the browser command ($ZIBU_BROWSER, else
// xdg-open). There is no provider by default, so nothing reaches the network unless told to.
// Completions come back through the engine's main-thread queue, between frames.
class CuentaJugador : public rt::Subsystem {
  public:
    static constexpr const char* kVariableEmisor = "ZIBU_ACCOUNT_ISSUER";
    static constexpr const char* kVariableCliente = "ZIBU_ACCOUNT_CLIENT_ID";
    static constexpr const char* kVariablePagina = "ZIBU_ACCOUNT_PAGE";
    static constexpr const char* kVariableNavegador = "ZIBU_BROWSER";

    explicit CuentaJugador(rt::Engine& engine);

    // Settings as the environment gives them; change them before the first servicio().
    rt::AccountSettings ajustes;
    std::string comandoNavegador;
    // Shows an address to the player; empty: the system browser. Tests put their own browser here.
    rt::AccountService::OpenBrowser abrirNavegador;

    // What the command line says, over the environment.
    void usarLineaDeComandos(const std::optional<std::string>& emisor, const std::optional<std::string>& cliente);
    // The service, made on first use with the settings as they are then.
    rt::AccountService& servicio();

  private:
    rt::Engine& engine_;
    std::unique_ptr<rt::BrowserLauncher> navegador_;
    std::unique_ptr<rt::AccountService> servicio_;
};

}  // namespace zibu
