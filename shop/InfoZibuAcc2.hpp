#pragma once
#include "shop/InfoZibuItem.hpp"

namespace zibu {

namespace rt {
class SceneObject;
}

// A slot-2 accessory's button in the shop: light when owned, dark and offered only during its events
// when not; a click selects the accessory.
class InfoZibuAcc2 : public InfoZibuItemEvento {
  public:
    ZIBU_COMPONENT(InfoZibuAcc2)
    std::unique_ptr<rt::Component> clone() const override { return std::make_unique<InfoZibuAcc2>(*this); }

    rt::SceneObject* ModeloAcc2 = nullptr;  // what shows the accessory in the shop preview
    bool noAntenas = false;                 // wearing it hides the antennas (slot 1 only)

    Categoria categoria() const override { return Categoria::Acc2; }
    void VerificarComprado() override { VerAccesorio2Comprado(); }
    void VerAccesorio2Comprado();
    void ClicBoton() override;
};

}  // namespace zibu
