#pragma once
#include <cstdint>
#include <vector>

namespace zibu {

class InfoZibuAlimentos;

// What the shop needs of the food menu (which lives with the pet's behaviour, above this folder):
// its current food number, which the catalogue keeps on the shop's food selection, one more of that
// food after a purchase, and the shop's food items, whose feeding and health values its meals read.
class MenuAlimentosTienda {
  public:
    virtual ~MenuAlimentosTienda() = default;
    virtual std::int32_t NumeroAlimento() const = 0;
    virtual void NumeroAlimento(std::int32_t v) = 0;
    virtual void AnadirAlimentoComprado() = 0;
    // The food items by food number; set by the shop's builder.
    virtual void AsignarAlimentosTienda(std::vector<InfoZibuAlimentos*> items) = 0;
};

}  // namespace zibu
