#pragma once
#include <string>

// The game's scene names, as scene changes, buttons and the command line use them.
namespace zibu {

inline const std::string kEscenaIntro = "Intro";
inline const std::string kEscenaTransicion = "EscenaTransicion";
inline const std::string kEscenaPrincipal = "Principal";
inline const std::string kPrefijoEscenaJuego = "Juego_";
inline const std::string kEscenaJuego1 = "Juego_1";
inline const std::string kEscenaJuego2 = "Juego_2";
inline const std::string kEscenaJuego3 = "Juego_3";
inline const std::string kEscenaJuego4 = "Juego_4";
// The fixed destinations of ControladorCargarEscena's buttons, beside the panel's names above.
inline const std::string kEscenaJuego01 = "Juego_01";
inline const std::string kEscenaJuego02 = "Juego_02";

// "Juego_" + the minigame's number in decimal, as the minigame panel loads it.
inline std::string escenaJuego(int mapa) {
    return kPrefijoEscenaJuego + std::to_string(mapa);
}

}  // namespace zibu
