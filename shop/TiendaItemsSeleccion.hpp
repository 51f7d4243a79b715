#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/render/Material.hpp"
#include "platform/runtime/Component.hpp"
#include "shop/CategoriaTienda.hpp"

namespace zibu {

namespace rt {
class SceneObject;
}
class CelebracionCompra;
class ChZibuItems;
class ControladorChZibu;
class ControladorSonidoPrincipal;
class ControladorTiendaItems;
class ControladorUIMenuPrincipal;
class ControladorUITienda;
class InfoZibuAcc1;
class InfoZibuAcc2;
class InfoZibuAcc3;
class InfoZibuAlimentos;
class InfoZibuItem;
class InfoZibuSkins;
class MenuAlimentosTienda;
class UITiendaTextoDatos;

// The shop's catalogue: every item the shop offers, through the item buttons of the five
// categories, and the selected item of each. Every frame it shows the selection on the shop's
// preview pet, copies its prices into the price tables and moves the markers; it buys, equips and
// removes the selected item.
class TiendaItemsSeleccion : public rt::ComponentOf<TiendaItemsSeleccion> {
  public:
    ZIBU_COMPONENT(TiendaItemsSeleccion)

    UITiendaTextoDatos* uiTiendaTextoDatos = nullptr;
    ChZibuItems* chZibuItems = nullptr;
    ControladorChZibu* controladorChZibu = nullptr;
    ControladorUITienda* controladorUITienda = nullptr;
    MenuAlimentosTienda* controladorUIAlimentos = nullptr;  // the food menu's ControladorUIAlimentos
    ControladorTiendaItems* controladorTiendaItems = nullptr;
    ControladorUIMenuPrincipal* controladorUIMenuPrincipal = nullptr;
    ControladorSonidoPrincipal* controladorSonidoPrincipal = nullptr;
    CelebracionCompra* celebracionCompra = nullptr;  // scene glue: a purchase's burst and fanfare

    // The catalogue lists: entry n is the button of item n.
    std::vector<InfoZibuSkins*> zibuInfoSkin;
    std::vector<InfoZibuAcc1*> zibuInfoAcc1;
    std::vector<InfoZibuAcc2*> zibuInfoAcc2;
    std::vector<InfoZibuAcc3*> zibuInfoAcc3;
    std::vector<InfoZibuAlimentos*> zibuInfoAlimentos;

    std::int32_t skinSeleccion = 0;
    std::int32_t acc1Seleccion = 0;
    std::int32_t acc2Seleccion = 0;
    std::int32_t acc3Seleccion = 0;
    std::int32_t alimentoSeleccion = 0;

    rt::SceneObject* uiBotonSkinSeleccion = nullptr;
    rt::SceneObject* uiBotonAcc1Seleccion = nullptr;
    rt::SceneObject* uiBotonAcc2Seleccion = nullptr;
    rt::SceneObject* uiBotonAcc3Seleccion = nullptr;
    rt::SceneObject* uiBotonAlimentoSeleccion = nullptr;
    rt::SceneObject* uiBotonSkinEquipado = nullptr;
    rt::SceneObject* uiBotonAcc1Equipado = nullptr;
    rt::SceneObject* uiBotonAcc2Equipado = nullptr;
    rt::SceneObject* uiBotonAcc3Equipado = nullptr;
    rt::SceneObject* uiBotonPremiumSeleccion = nullptr;  // no operation moves it

    // The preview pet: [0] antennas, [1] body, [2] face; and what it wears outside the skins section,
    // [0] on antennas and body, [1] on the face.
    std::vector<rt::SceneObject*> zibuPartes = std::vector<rt::SceneObject*>(3, nullptr);
    std::vector<rt::Material> zibuPreviewMaterial = std::vector<rt::Material>(2);

    // Made when it starts.
    std::vector<std::int32_t> skinsPrecios1, skinsPrecios2, skinsGrado;
    std::vector<std::int32_t> acc1Precios1, acc1Precios2, acc1Grado;
    std::vector<std::int32_t> acc2Precios1, acc2Precios2, acc2Grado;
    std::vector<std::int32_t> acc3Precios1, acc3Precios2, acc3Grado;
    std::vector<std::int32_t> alimentoPrecios1, alimentoPrecios2, alimentoGrado;
    std::vector<std::optional<rt::Material>> numZibuSkinCuerpo, numZibuSkinRostro;
    std::vector<rt::SceneObject*> numModeloAcc1, numModeloAcc2, numModeloAcc3, numModeloAlimento;
    std::int32_t acc1Temporal = 1, acc2Temporal = 1, acc3Temporal = 1, alimentoTemporal = 1;

    // Filled by a purchase: the buttons of each class active in the scene at that moment.
    std::vector<InfoZibuSkins*> infoZibuSkins;
    std::vector<InfoZibuAcc1*> infoZibuAcc1;
    std::vector<InfoZibuAcc2*> infoZibuAcc2;
    std::vector<InfoZibuAcc3*> infoZibuAcc3;
    std::vector<InfoZibuAlimentos*> infoZibuAlimentos;

    const std::vector<std::int32_t>& SkinsPrecios1() const { return skinsPrecios1; }
    const std::vector<std::int32_t>& SkinsPrecios2() const { return skinsPrecios2; }
    const std::vector<std::int32_t>& SkinsGrado() const { return skinsGrado; }
    const std::vector<std::int32_t>& Acc1Precios1() const { return acc1Precios1; }
    const std::vector<std::int32_t>& Acc1Precios2() const { return acc1Precios2; }
    const std::vector<std::int32_t>& Acc1Grado() const { return acc1Grado; }
    const std::vector<std::int32_t>& Acc2Precios1() const { return acc2Precios1; }
    const std::vector<std::int32_t>& Acc2Precios2() const { return acc2Precios2; }
    const std::vector<std::int32_t>& Acc2Grado() const { return acc2Grado; }
    const std::vector<std::int32_t>& Acc3Precios1() const { return acc3Precios1; }
    const std::vector<std::int32_t>& Acc3Precios2() const { return acc3Precios2; }
    const std::vector<std::int32_t>& Acc3Grado() const { return acc3Grado; }
    const std::vector<std::int32_t>& AlimentoPrecios1() const { return alimentoPrecios1; }
    const std::vector<std::int32_t>& AlimentoPrecios2() const { return alimentoPrecios2; }
    const std::vector<std::int32_t>& AlimentoGrado() const { return alimentoGrado; }

    void start() override;
    void update() override;

    void SeleccionItemZibu();
    void PosicionItemSeleccion();
    void ComprarItem();
    void EquiparItem();
    void QuitarItem();

    // Helpers by category, for the shop's other components.
    std::int32_t* Seleccion(Categoria c);
    std::size_t Cantidad(Categoria c) const;
    // The button of item n, or nothing when n is outside the list.
    InfoZibuItem* Boton(Categoria c, std::int32_t n) const;
    struct Tablas {
        std::vector<std::int32_t>* precio1 = nullptr;
        std::vector<std::int32_t>* precio2 = nullptr;
        std::vector<std::int32_t>* grado = nullptr;
    };
    Tablas TablasDe(Categoria c);
    // Entry s of one of the tables, 0 when it has none.
    static std::int32_t Entrada(const std::vector<std::int32_t>* tabla, std::int32_t s);

  private:
    bool tiendaAbierta() const;
    void vestirPreview(const rt::Material& cuerpo, const rt::Material& rostro);
    void mostrarEnPreview(std::vector<rt::SceneObject*>& cache, std::int32_t& temporal, std::int32_t s,
                          rt::SceneObject* modelo);
    void verificarBotones(Categoria c);
};

}  // namespace zibu
