#pragma once
#include <cstdint>
#include <vector>

#include "platform/render/Material.hpp"
#include "platform/runtime/Component.hpp"

namespace zibu {

namespace rt {
class SceneObject;
}
class ControladorChZibu;

// The pet's appearance: dresses the pet model in the worn skin, shows the worn accessory of each
// slot and the antennas as the pet state says.
class ChZibuItems : public rt::ComponentOf<ChZibuItems> {
  public:
    ZIBU_COMPONENT(ChZibuItems)

    ControladorChZibu* controladorChZibu = nullptr;
    // The parts the skin dresses: [0] antennas, [1] body, [2] face.
    std::vector<rt::SceneObject*> zibuMaterial = std::vector<rt::SceneObject*>(3, nullptr);
    std::vector<rt::Material> zibuSkinCuerpo;  // by skin number
    std::vector<rt::Material> zibuSkinRostro;  // by skin number
    // The accessory objects on the model, by item number; entry 0 is what an empty slot shows.
    std::vector<rt::SceneObject*> accesorios1, accesorios2, accesorios3;

    void start() override;

    void CambioSkinZibu();
    void CambioAcc1Zibu();
    void CambioAcc2Zibu();
    void CambioAcc3Zibu();
    void VerificarAntenas();

  private:
    void cambioAcc(const std::vector<rt::SceneObject*>& lista, std::int32_t a, const char* campo);
};

// Dresses the three parts of a pet model ([0] antennas, [1] body, [2] face) in a skin: antennas and
// body take `cuerpo`, the face `rostro`; the antennas' tips and the face's features keep theirs.
void vestirPartes(const std::vector<rt::SceneObject*>& partes, const rt::Material& cuerpo,
                  const rt::Material& rostro);

}  // namespace zibu
