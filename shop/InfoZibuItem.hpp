#pragma once
#include <cstdint>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Component.hpp"
#include "shop/CategoriaTienda.hpp"

namespace zibu {

namespace rt {
struct Button;
struct Image;
}  // namespace rt
class ControladorChZibu;
class ControladorEventos;
class ControladorTiendaItems;
class TiendaItemsSeleccion;
class UITiendaTextoDatos;

// What the five item button classes of the shop share: the item's data as the scene gives it, the
// references they find when they start, and the owned check's two tints.
class InfoZibuItem : public rt::Component {
  public:
    std::int32_t numero = 0;
    std::int32_t precio1 = 0;          // stars
    std::int32_t precio2 = 0;          // moons of grade `grado`
    std::int32_t grado = 0;            // 1..5; 0 shows no moon price
    std::vector<std::string> idiomas;  // the name, [Spanish, English]

    ControladorChZibu* controladorChZibu = nullptr;
    UITiendaTextoDatos* uiTiendaTextoDatos = nullptr;
    TiendaItemsSeleccion* tiendaItemsSeleccion = nullptr;
    ControladorTiendaItems* controladorTiendaItems = nullptr;
    rt::Button* boton = nullptr;
    rt::Image* imagen = nullptr;

    static constexpr const char* colorClaro = "#FFFFFF";   // owned
    static constexpr const char* colorOscuro = "#555555";  // not owned

    virtual Categoria categoria() const = 0;
    // The class's owned check (VerSkinsComprado, VerAccesorio1Comprado...).
    virtual void VerificarComprado() = 0;
    // Makes this item the selection of its category.
    virtual void ClicBoton() = 0;

    void start() override;
    void onEnable() override;

    // The name in a language, the first one for an index the list does not have.
    std::string Nombre(std::int32_t idioma) const;
    // "#RRGGBB" as an opaque colour (white for anything else).
    static glm::vec4 colorDeHex(std::string_view hex);

  protected:
    // The owned check's common part: the tint, then what the class does for an item not owned.
    void verComprado(bool comprado);
    virtual void noComprado() {}
    // The selection's common part: the number, and the name on the shop's name label.
    void seleccionar(std::int32_t& seleccion);
    bool poseido(const std::vector<bool>& poseidos) const;
};

// An item button with an `evento` list: offered only while one of its calendar flags holds.
class InfoZibuItemEvento : public InfoZibuItem {
  public:
    std::vector<std::string> evento;  // calendar flag names; empty: always offered
    ControladorEventos* controladorEventos = nullptr;

    void start() override;
    void VerificarEventoActivo();

  protected:
    void noComprado() override { VerificarEventoActivo(); }
};

}  // namespace zibu
