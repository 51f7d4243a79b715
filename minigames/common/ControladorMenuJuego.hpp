#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/Component.hpp"

namespace zibu {

namespace rt {
class Animator;
class SceneObject;
struct Text;
}  // namespace rt
class ControladorChZibu;
class ControladorSonidoMenuJuego;

// Runs one game of a minigame: the start screen with its tutorial and options, play, the score and
// collectibles the minigame reports, the loss, the timed reveal of the game-over screen, the reward
// in stars and moons, the records, the pet's needs during play, and the restart and the way home.
class ControladorMenuJuego : public rt::ComponentOf<ControladorMenuJuego> {
  public:
    ZIBU_COMPONENT(ControladorMenuJuego)

    using Niveles = std::array<std::int32_t, 6>;
    using TablaLunas = std::array<float, 6>;

    static constexpr double kEsperaGameOver = 1.5;  // game seconds from the loss to the screen
    static constexpr double kPasoAlimentacion = 10.0;
    static constexpr double kPasoSalud = 1.0;
    static constexpr double kEsperaZiridezod = 1.0;
    static constexpr double kEsperaRecompensa = 2.5;
    static constexpr std::int32_t kPuntajeMaximo = 999;
    static constexpr std::int32_t kZibucitosMaximo = 3;

    int mapaJuego = 1;
    Niveles nivelesPuntaje{};

    std::int32_t puntajeLocal = 0;
    std::int32_t zibucitoLocal = 0;
    std::int32_t dinero = 0;
    std::int32_t lunas = 0;
    const std::array<std::int32_t, 6> grupoLunas{0, 1, 2, 3, 4, 5};
    const TablaLunas probLunasNivel1{0.0f, 0.844f, 0.1f, 0.05f, 0.005f, 0.001f};
    const TablaLunas probLunasNivel2{0.0f, 0.685f, 0.2f, 0.1f, 0.01f, 0.005f};
    const TablaLunas probLunasNivel3{0.0f, 0.515f, 0.3f, 0.15f, 0.025f, 0.01f};
    const TablaLunas probLunasNivel4{0.0f, 0.335f, 0.4f, 0.2f, 0.05f, 0.015f};
    const TablaLunas probLunasNivel5{0.0f, 0.08f, 0.5f, 0.3f, 0.1f, 0.02f};
    float esperarLunasRandom = 0.0f;
    bool gameplayActivo = false;
    bool perder = false;

    rt::Text* textoPuntajeGameplay = nullptr;
    rt::Text* textoPuntajeGameOver = nullptr;
    rt::Text* textoDineroGameOver = nullptr;
    rt::Text* textomMultiplicadorLunas = nullptr;
    rt::SceneObject* nuevoRecord = nullptr;
    rt::SceneObject* menuOpciones = nullptr;
    rt::SceneObject* interfazJuegos = nullptr;
    rt::SceneObject* menuGameOver = nullptr;
    std::vector<rt::SceneObject*> uiTutoriales;      // 0 the start panel, mapaJuego this minigame's tutorial
    std::vector<rt::SceneObject*> ziridezodObjetos;  // 0 the group, 1..3 the collectibles
    std::vector<rt::SceneObject*> lunasObjetos;      // 0 the group, g the moon of grade g
    rt::SceneObject* multiplicadorLunas = nullptr;
    rt::Animator* animationMenuJuegos = nullptr;  // of the child "MenuGameOver"
    rt::Animator* animationTutoriales = nullptr;
    ControladorChZibu* controladorChZibu = nullptr;
    ControladorSonidoMenuJuego* controladorSonidoMenuJuego = nullptr;

    std::int32_t PuntajeLocal() const { return puntajeLocal; }
    void PuntajeLocal(std::int32_t v) { puntajeLocal = v; }
    std::int32_t ZibucitoLocal() const { return zibucitoLocal; }
    void ZibucitoLocal(std::int32_t v) { zibucitoLocal = v; }
    bool GameplayActivo() const { return gameplayActivo; }
    void GameplayActivo(bool v) { gameplayActivo = v; }
    bool Perder() const { return perder; }
    void Perder(bool v) { perder = v; }

    void start() override;
    void update() override;
    void describe(nlohmann::json& out) const override;

    void anadirPuntaje();
    void anadirZibucito();
    void GameOver();
    void InvocarGameOver();
    void IniciarJuego();
    void MenuOpciones();
    void CerrarOpciones();
    void EscenaReiniciar();
    void EscenaPrincipal();

    rt::Routine InvocarNivelZiridezod();
    rt::Routine LunasRandom();
    rt::Routine RecompensaLunas();
    rt::Routine DescontarAlimentacion();
    rt::Routine AumentarSalud();

    // The rules of the reward, from the score S, the thresholds and the collectibles c.
    static std::int32_t DineroGanado(std::int32_t s, const Niveles& n, std::int32_t c);
    // The moon table for S (1..5), 0 below N1.
    static int NivelLunas(std::int32_t s, const Niveles& n);
    const TablaLunas& Tabla(int nivel) const;
    // The slot of the table that a draw r in [0, 1] lands on, summed from slot 0 in single precision.
    int SortearLuna(const TablaLunas& tabla, float r) const;
    static int Multiplicador(std::int32_t c);
    // Seconds from the game-over screen to the moon-draw reveal; 0 below N1.
    static float EsperaLunas(std::int32_t s, const Niveles& n);

  private:
    rt::SceneObject* elemento(const std::vector<rt::SceneObject*>& lista, std::size_t i,
                              const char* nombre) const;
    void mostrar(rt::SceneObject* o, bool on) const;
    void salir();
    double inicioJuego_ = 0.0;  // real time of the start of play, for the log
    // Where the trigger "tutorial_<mapaDisparador_>" is in animadorDisparador_, found when either changes.
    const rt::Animator* animadorDisparador_ = nullptr;
    int mapaDisparador_ = 0;
    int disparadorTutorial_ = -1;
    std::int32_t puntajeMostrado_ = 0;
    std::string textoPuntaje_;  // puntajeMostrado_ in digits
};

}  // namespace zibu
