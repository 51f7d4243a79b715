#pragma once
#include <cstdint>
#include <vector>

#include "platform/runtime/Component.hpp"
#include "shop/MenuAlimentosTienda.hpp"

namespace zibu {

namespace rt {
class SceneObject;
struct Text;
}  // namespace rt
class InfoZibuAlimentos;
class ControladorTiendaItems;
class ControladorUIMenuPrincipal;
class ControladorSonidoPrincipal;

// The food menu: one food in stock at a time on a spinning holder, its count, browsing, and the
// feeding and health values of the current food ready for a meal.
class ControladorUIAlimentos : public rt::ComponentOf<ControladorUIAlimentos>, public MenuAlimentosTienda {
  public:
    ZIBU_COMPONENT(ControladorUIAlimentos)

    const float rotacionAlimentos = 30.0f;  // degrees per second
    rt::SceneObject* interfazSubMenuAlimentos = nullptr;
    rt::SceneObject* botonCerrarAlimentos = nullptr;
    rt::SceneObject* contenedorAlimentos = nullptr;
    rt::Text* interfazCantidadAlimento = nullptr;
    bool validarAnterior = false;
    bool validarSiguiente = true;
    bool alimentoSeleccionado = false;
    std::int32_t numeroAlimento = 0;
    std::int32_t datosAlimentacion = 0;
    std::int32_t datosSalud = 0;
    std::vector<InfoZibuAlimentos*> zibuInfoAlimentos;
    std::vector<rt::SceneObject*> alimentos;
    ControladorTiendaItems* controladorTiendaItems = nullptr;
    ControladorUIMenuPrincipal* controladorUIMenuPrincipal = nullptr;
    ControladorSonidoPrincipal* controladorSonidoPrincipal = nullptr;

    bool AlimentoSeleccionado() const { return alimentoSeleccionado; }
    void AlimentoSeleccionado(bool v) { alimentoSeleccionado = v; }
    std::int32_t NumeroAlimento() const override { return numeroAlimento; }
    void NumeroAlimento(std::int32_t v) override { numeroAlimento = v; }
    void AsignarAlimentosTienda(std::vector<InfoZibuAlimentos*> items) override {
        zibuInfoAlimentos = std::move(items);
    }
    std::int32_t DatosAlimentacion() const { return datosAlimentacion; }
    void DatosAlimentacion(std::int32_t v) { datosAlimentacion = v; }
    std::int32_t DatosSalud() const { return datosSalud; }
    void DatosSalud(std::int32_t v) { datosSalud = v; }

    void start() override;
    void update() override;

    void AnteriorAlimento();
    void SiguienteAlimento();
    void BotonAnterior();
    void BotonSiguiente();
    void SubMenuAlimanetosBotonCerrar();
    void AnadirAlimentoComprado() override;
    void RestarAlimentoComprado();
    void LimitarCantidadAlimentos();
    void VerificarAlimentoVacio();
    void CambioAlimentosZibu();
    void VerificarAlimentoActivo();

    // The count of the current food, or nothing when the index points outside the inventory.
    std::int32_t* CantidadActual();
    InfoZibuAlimentos* AlimentoActual() const;

  private:
    int longitud() const;
    void retroceder();
    void avanzar();
};

}  // namespace zibu
