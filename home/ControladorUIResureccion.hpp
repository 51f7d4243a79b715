#pragma once
#include <array>
#include <cstdint>

#include "platform/ui/Widgets.hpp"

namespace zibu {

class ControladorChZibu;
class ControladorSonidoPrincipal;
class ControladorUIMenuPrincipal;

// The resurrection panel: a held buy button that brings a dead pet back for half of the stars and
// half of the largest pile of moons of one grade.
class ControladorUIResureccion : public rt::ComponentOf<ControladorUIResureccion> {
  public:
    ZIBU_COMPONENT(ControladorUIResureccion)

    static constexpr std::int32_t kSaludResucitado = 15;
    static constexpr std::int32_t kAlimentacionResucitado = 30;
    static constexpr double kRetrasoConfirmar = 0.5;

    rt::Text* textoDineroTotal = nullptr;
    std::array<rt::Text*, 6> textoLunasTotal{};  // by grade; entry 0 is not written
    std::int32_t precioEstrellas = 0;
    std::int32_t precioLunas = 0;
    std::int32_t seleccionLunas = 0;
    rt::Text* precio1Estrellas = nullptr;
    rt::Text* precio1Lunas = nullptr;
    std::array<rt::SceneObject*, 6> UILunas{};  // one grade picture per grade
    rt::Image* botonCompraPresionado1 = nullptr;
    // Kept in double so that exactly one second of 1/60-s frames fills it.
    double barraCompra1 = 0.0;
    bool comprando1 = false;

    ControladorChZibu* controladorChZibu = nullptr;
    ControladorSonidoPrincipal* controladorSonidoPrincipal = nullptr;
    ControladorUIMenuPrincipal* controladorUIMenuPrincipal = nullptr;

    void start() override;
    void update() override;

    void ClicDownComprar1();
    void ClicUpComprar1();
    void ConfirmarCompra();

  private:
    void barra();
    void precios();
    void pararInterfaz();
};

}  // namespace zibu
