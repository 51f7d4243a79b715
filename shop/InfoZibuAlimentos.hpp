#pragma once
#include "shop/InfoZibuItem.hpp"

namespace zibu {

namespace rt {
class SceneObject;
}

// A food's button in the shop and what eating it does. A food whose health value is above 0 is a
// medicine: eating it sets health to that value; an ordinary food adds its (0 or negative) value.
// Its button is light while the player holds at least one; foods have no events.
class InfoZibuAlimentos : public InfoZibuItem {
  public:
    ZIBU_COMPONENT(InfoZibuAlimentos)
    std::unique_ptr<rt::Component> clone() const override {
        return std::make_unique<InfoZibuAlimentos>(*this);
    }

    std::int32_t alimentacion = 0;
    std::int32_t salud = 0;
    rt::SceneObject* ModeloAlimentos = nullptr;  // what shows the food in the shop preview
    bool noAntenas = false;                      // no effect on a food

    bool esMedicina() const { return salud > 0; }

    Categoria categoria() const override { return Categoria::Alimentos; }
    void VerificarComprado() override { VerAlimentoComprado(); }
    void VerAlimentoComprado();
    void ClicBoton() override;
};

}  // namespace zibu
