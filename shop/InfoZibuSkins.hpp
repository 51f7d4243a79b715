#pragma once
#include "platform/render/Material.hpp"
#include "shop/InfoZibuItem.hpp"

namespace zibu {

// A skin's button in the shop: light when the skin is owned, dark and offered only during its
// events when it is not; a click selects the skin.
class InfoZibuSkins : public InfoZibuItemEvento {
  public:
    ZIBU_COMPONENT(InfoZibuSkins)
    std::unique_ptr<rt::Component> clone() const override { return std::make_unique<InfoZibuSkins>(*this); }

    rt::Material zibuSkinCuerpo;  // antennas and body
    rt::Material zibuSkinRostro;  // face

    Categoria categoria() const override { return Categoria::Skins; }
    void VerificarComprado() override { VerSkinsComprado(); }
    void VerSkinsComprado();
    void ClicBoton() override;
};

}  // namespace zibu
