#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Widgets.hpp"

namespace zibu {

namespace rt {
class AccountService;
}
class ControladorIntro;

// The intro's sign-in panel: prepares the account service, shows its captions in the intro's
// language, signs in and out, and lets the intro go on 5 s after a sign-in.
class ControladorAutentificador : public rt::ComponentOf<ControladorAutentificador> {
  public:
    ZIBU_COMPONENT(ControladorAutentificador)

    ControladorIntro* controladorIntro = nullptr;
    rt::Button* botonInicioSesion = nullptr;
    rt::SceneObject* botonOmitir = nullptr;
    rt::SceneObject* panelToken = nullptr;
    rt::Text* textoIniciarSesion = nullptr;
    rt::Text* textoOmitir = nullptr;
    rt::Text* textoAdministrarCuenta = nullptr;
    rt::Text* textoCerrarSesion = nullptr;
    std::vector<std::string> idiomaIniciarSesion;
    std::vector<std::string> idiomaOmitir;
    std::vector<std::string> idiomaAdministrarCuenta;
    std::vector<std::string> idiomaCerrarSesion;
    std::vector<std::string> idiomaInicioSesionExitoso;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void StartSignInAsync();
    void RefreshToken();
    void SignOut();
    void OpenAccountPortal();
    void UpdateUI();

  private:
    const std::string& texto(const std::vector<std::string>& idiomas) const;
    void ponerTexto(rt::Text* etiqueta, const std::vector<std::string>& idiomas) const;
    // Wraps a continuation of the service so that it does nothing once this panel is gone.
    template <class F>
    auto mientrasViva(F fn);

    rt::AccountService* servicio_ = nullptr;
    int suscripcion_ = 0;
    std::shared_ptr<const bool> vida_ = std::make_shared<const bool>(true);
};

}  // namespace zibu
