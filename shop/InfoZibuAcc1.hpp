#pragma once
#include "shop/InfoZibuItem.hpp"

namespace zibu {

namespace rt {
class SceneObject;
}

// A slot-1 accessory's button in the shop: light when owned, dark and offered only during its events
// when not; a click selects the accessory.
class InfoZibuAcc1 : public InfoZibuItemEvento {
  public:
    ZIBU_COMPONENT(InfoZibuAcc1)
    std::unique_ptr<rt::Component> clone() const override { return std::make_unique<InfoZibuAcc1>(*this); }

    rt::SceneObject* ModeloAcc1 = nullptr;  // what shows the accessory in the shop preview
    bool noAntenas = false;                 // wearing it hides the antennas (slot 1 only)

    Categoria categoria() const override { return Categoria::Acc1; }
    void VerificarComprado() override { VerAccesorio1Comprado(); }
    void VerAccesorio1Comprado();
    // The preview's antennas follow the selected slot-1 item: hidden while it hides them.
    void ClicBoton() override;
};

}  // namespace zibu
