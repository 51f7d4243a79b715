#pragma once
#include <vector>

#include "minigames/common/AportaVolcado.hpp"
#include "platform/runtime/Component.hpp"

namespace zibu {

namespace rt {
class Camera;
class ParticleEffect;
class Rigidbody;
class SceneObject;
struct Image;
}  // namespace rt
class ControladorMenuJuego;
class ControladorSonidoMenuJuego;
class ControladorSonidoJuego4;

// Minigame 4's rover: pulled towards the planet's centre and kept upright on it every physics step,
// it drives forward by itself and steers while the pointer is held on one half of the screen. Its
// fuel drains one unit a second from the start of play; cells give a point and four units, boost
// items double the drive for 5 s, and an obstacle, a missile or an empty tank ends the game.
//
// The rover needs a dynamic body with a solid collider and, for obstacles, a trigger volume of its
// own on the same object. Both may meet the same cell or boost item in one step, so a contact is
// taken once per other object and physics step.
class ControladorPlayerJuego4 : public rt::ComponentOf<ControladorPlayerJuego4>, public AportaVolcado {
  public:
    ZIBU_COMPONENT(ControladorPlayerJuego4)
    static constexpr float kImpulso = 700.0f;
    static constexpr float kRotacionVelocidad = 12.0f;
    static constexpr int kEnergiaInicial = 15;
    static constexpr int kEnergiaMaxima = 20;
    static constexpr int kEnergiaCelda = 4;            // fuel given by each cell
    static constexpr double kPasoConsumo = 1.0;        // game seconds per unit of fuel
    static constexpr double kDuracionHabilidad = 5.0;  // game seconds of a boost
    static constexpr float kFactorImpulso = 2.0f;      // the drive during a boost
    static constexpr float kFactorRotacion = 1.5f;     // the steering during a boost
    static constexpr float kObjetivoCamara = 4.0f;     // the camera's sideways lean while steering
    static constexpr float kSuavizadoCamara = 0.5f;    // of the lean, per second
    static constexpr float kSuavizadoBarra = 10.0f;    // of the gauge, per second
    static constexpr float kFovNormal = 60.0f;
    static constexpr float kFovRapido = 90.0f;

    rt::SceneObject* planeta = nullptr;  // its position is the centre of gravity
    rt::Rigidbody* rb = nullptr;         // its own, taken when it starts
    float impulso = kImpulso;
    float rotacionVelocidad = kRotacionVelocidad;
    float impulsoInicial = 0.0f;
    float rotacionVelocidadInicial = 0.0f;
    bool habilidadActiva = false;
    float tiempoHabilidad = 0.0f;                       // game time at which the running boost began
    rt::ParticleEffect* particulaPropulsion = nullptr;  // the exhaust flame of a boost
    bool gameplayActivo = false;                        // the motor sound is running
    rt::SceneObject* barraEnergiaObjeto = nullptr;      // the fuel gauge
    rt::Image* barraEnergia = nullptr;                  // its bar, filled 0..1
    int cantidadEnergia = kEnergiaInicial;
    float energiaActual = static_cast<float>(kEnergiaInicial);  // as the gauge shows it
    rt::SceneObject* exploradorExplosion = nullptr;             // shown when the rover is hit
    rt::Camera* camara = nullptr;  // follows the rover; moved sideways while steering
    const float fovNormal = kFovNormal;
    const float fovRapido = kFovRapido;
    ControladorMenuJuego* controladorMenuJuego = nullptr;
    ControladorSonidoMenuJuego* controladorSonidoMenuJuego = nullptr;
    ControladorSonidoJuego4* controladorSonidoJuego4 = nullptr;

    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onTriggerEnter(rt::Collider& otro) override;
    void onDestroy() override;

    // Drains one unit of fuel a second of game time while there is any.
    rt::Routine ConsumirCombustible();

    // Where the camera leans this frame: -4, 0 or +4.
    float objetivoCamara() const { return objetivoCamara_; }
    // Which way the pointer at x steers on a screen that wide: -1 left, +1 right, 0 at the middle.
    static int LadoGiro(float x, int anchoPantalla);

    // "combustible", "energiaActual" and "habilidadActiva".
    void aportarVolcado(nlohmann::json& minigame) const override;

  private:
    bool jugando() const;
    bool perdido() const;
    void conducir(float dt);
    void moverCamara(float dt);
    void limitarEnergia();
    void sonidoMotor();
    void iniciarHabilidad();
    float objetivoCamara_ = 0.0f;
    // The objects met in the current physics step, each taken once.
    std::vector<const rt::SceneObject*> tocadosEnElPaso_;
};

}  // namespace zibu
