#pragma once

// The scene tags that the minigames' contact rules read. Every scene and component names them from
// here, so that a builder and a rule can never spell one differently.
namespace zibu::etiquetas {

inline constexpr const char* kPlayer = "Player";                      // the player's object
inline constexpr const char* kPuntaje = "Puntaje";                    // gives a point
inline constexpr const char* kObstaculoPlayer = "ObstaculoPlayer";    // ends the game on contact
inline constexpr const char* kLimitePlayer = "LimitePlayer";          // a limit of the play area
inline constexpr const char* kLimiteObstaculos = "LimiteObstaculos";  // where moving things are taken back
inline constexpr const char* kAtaquePlayer = "AtaquePlayer";          // a shot of the player
inline constexpr const char* kHabilidadPlayer = "HabilidadPlayer";    // a boost item
inline constexpr const char* kZibucito = "Zibucito";                  // the collectible

}  // namespace zibu::etiquetas
