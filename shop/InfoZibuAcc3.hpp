#pragma once
#include "shop/InfoZibuItem.hpp"

namespace zibu {

namespace rt {
class SceneObject;
}

// A slot-3 accessory's button in the shop: light when owned, dark and offered only during its events
// when not; a click selects the accessory.
class InfoZibuAcc3 : public InfoZibuItemEvento {
  public:
    ZIBU_COMPONENT(InfoZibuAcc3)
    std::unique_ptr<rt::Component> clone() const override { return std::make_unique<InfoZibuAcc3>(*this); }

    rt::SceneObject* ModeloAcc3 = nullptr;  // what shows the accessory in the shop preview
    bool noAntenas = false;                 // wearing it hides the antennas (slot 1 only)

    Categoria categoria() const override { return Categoria::Acc3; }
    void VerificarComprado() override { VerAccesorio3Comprado(); }
    void VerAccesorio3Comprado();
    void ClicBoton() override;
};

}  // namespace zibu
