#pragma once
#include "platform/runtime/Component.hpp"

namespace zibu {

// Gaze and turning of the pet. The home menu and photo mode switch it through these properties.
class ChZibuMirarGirar : public rt::ComponentOf<ChZibuMirarGirar> {
  public:
    ZIBU_COMPONENT(ChZibuMirarGirar)

    bool regresarZibu = false;  // ease back to the rest rotation
    bool modoFoto = false;      // photo mode: keep the pose the player gave

    bool RegresarZibu() const { return regresarZibu; }
    void RegresarZibu(bool v) { regresarZibu = v; }
    bool ModoFoto() const { return modoFoto; }
    void ModoFoto(bool v) { modoFoto = v; }

    void start() override;
};

}  // namespace zibu
