#pragma once
#include <cstdint>
#include <vector>

#include "platform/runtime/Component.hpp"

namespace zibu {

namespace rt {
class SceneObject;
struct Text;
struct Button;
}  // namespace rt
class ControladorChZibu;
class ControladorSonidoPrincipal;

// The home scene's minigame panel: the chosen minigame's records, preview and selection marker, and
// the play button, which refuses a pet in no state to play.
class ControladorUIJuegos : public rt::ComponentOf<ControladorUIJuegos> {
  public:
    ZIBU_COMPONENT(ControladorUIJuegos)
    static constexpr std::int32_t kMinimoSalud = 10;     // at or below: refused
    static constexpr std::int32_t kMinimoEstamina = 10;  // at or below: refused

    int numMapaJuego = 1;
    std::int32_t recordPuntajes = 0;
    std::int32_t recordZiridezod = 0;
    rt::Text* highscoreMapaJuego = nullptr;
    rt::SceneObject* uiBotonJuegoSeleccion = nullptr;
    std::vector<rt::SceneObject*> ziridezodObjetos;  // 0 the group, 1..3 the collectibles
    std::vector<rt::SceneObject*> miniJuegos;        // by map number; 0 unused
    std::vector<rt::SceneObject*> previewJuegos;     // by map number; 0 unused
    // Shown while the chosen minigame cannot be played yet.
    rt::SceneObject* avisoProximamente = nullptr;
    rt::Button* botonJugar = nullptr;  // usable only for a minigame that is there

    ControladorChZibu* controladorChZibu = nullptr;
    ControladorSonidoPrincipal* controladorSonidoPrincipal = nullptr;

    int NumMapaJuego() const { return numMapaJuego; }
    void NumMapaJuego(int v) { numMapaJuego = v; }

    void start() override;
    void update() override;

    void SeleccionEscenaJuego();
    void CambioPreviewMinijuego();
    void CargarPuntajeRecord();
    void CargarZiridezodRecord();

    // At least four digits, leading zeros: 7 is "0007", 12345 "12345".
    static std::string CuatroCifras(std::int32_t v);
    // Whether the chosen minigame's scene is in the game yet.
    bool Disponible() const;

  private:
    void moverMarcador(const rt::SceneObject& boton);
};

}  // namespace zibu
