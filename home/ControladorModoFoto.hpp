#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/runtime/Component.hpp"
#include "platform/ui/Widgets.hpp"

namespace zibu {

class GiroMascota;
class ControladorChZibu;

// Ends photo mode for the pet's look-and-turn component.
class ControladorModoFoto : public rt::ComponentOf<ControladorModoFoto> {
  public:
    ZIBU_COMPONENT(ControladorModoFoto)
    GiroMascota* chZibuMirarGirar = nullptr;  // the pet's ChZibuMirarGirar
    ControladorChZibu* controladorChZibu = nullptr;
    rt::Text* mensajeFoto = nullptr;                       // says where the picture went
    std::vector<std::string> textoGuardada, textoFallida;  // [Spanish, English]
    static constexpr double kDuracionMensaje = 4.0;

    void start() override;
    void ModoFotoBotonCerrar();
    // Saves a PNG of the pet without the interface under the pictures folder's "Zibu".
    void GuardarFoto();
    // $XDG_PICTURES_DIR, else ~/Pictures, with "Zibu" under it.
    static std::filesystem::path CarpetaFotos();
};

}  // namespace zibu
