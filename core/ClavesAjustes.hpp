#pragma once
#include <string>

namespace zibu::claves {

// Every key the game keeps in the settings store.
inline constexpr const char* kVolumenMusica = "volumenMusica";
inline constexpr const char* kVolumenSFX = "volumenSFX";
inline constexpr const char* kVolumenUI = "volumenUI";
inline constexpr const char* kVolumenVoces = "volumenVoces";

// Best score and best number of collectibles of minigame n (1..4), no leading zeros.
inline std::string highscoreMapa(int n) {
    return "HighscoreMapa" + std::to_string(n);
}
inline std::string ziridezoDcoreMapa(int n) {
    return "ZiridezoDcoreMapa" + std::to_string(n);
}

}  // namespace zibu::claves
