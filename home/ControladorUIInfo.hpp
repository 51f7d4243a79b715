#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/ui/Widgets.hpp"

namespace zibu {

class GiroMascota;
class ControladorChZibu;
class ControladorSonidoPrincipal;

// The info panel: need bars, stars and moons, the language selector, and the way into photo mode.
class ControladorUIInfo : public rt::ComponentOf<ControladorUIInfo> {
  public:
    ZIBU_COMPONENT(ControladorUIInfo)

    rt::Image* energiaInfo = nullptr;
    rt::Image* saludInfo = nullptr;
    rt::Image* hambreInfo = nullptr;
    rt::Text* energiaTexto = nullptr;
    rt::Text* saludTexto = nullptr;
    rt::Text* hambreTexto = nullptr;
    rt::Text* textDinero = nullptr;
    std::array<rt::Text*, 5> textLuna{};  // textLuna1 .. textLuna5
    rt::SceneObject* seccionInfo = nullptr;
    rt::SceneObject* seccionOpciones = nullptr;
    rt::Text* textoIdiomas = nullptr;

    float energiaInfoFloat = 0, saludInfoFloat = 0, hambreInfoFloat = 0;
    float energiaBarra = 0, saludBarra = 0, hambreBarra = 0;
    std::int32_t dinero = 0;
    std::int32_t luna1 = 0, luna2 = 0, luna3 = 0, luna4 = 0, luna5 = 0;

    std::array<std::string, 2> idiomas{"ESPANOL", "ENGLISH"};

    GiroMascota* chZibuMirarGirar = nullptr;  // the pet's ChZibuMirarGirar
    ControladorChZibu* controladorChZibu = nullptr;
    ControladorSonidoPrincipal* controladorSonidoPrincipal = nullptr;

    void start() override;
    void update() override;

    void MenuInfoBotonSeccionInfo();
    void MenuInfoBotonSeccionOpciones();
    void MenuInfoBotonCerrar();
    void ModoFoto();
    void IdiomaAnterior();
    void IdiomaSiguiente();

    // A need as its label shows it: whole numbers without decimals, then " / 100".
    static std::string TextoBarra(float valor);

  private:
    void mostrarIdioma();
    void sonidoSubMenu();
};

}  // namespace zibu
