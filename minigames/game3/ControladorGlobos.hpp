#pragma once
#include <array>
#include <string>

#include "platform/runtime/Component.hpp"

namespace zibu {

namespace rt {
class SceneObject;
}
class ControladorGeneradorGlobos;

// A balloon: takes one of five pastel colours and grows from a tenth to full size in 0.3 s each
// time it is shown; it goes back to the spawner's pool when the ball hits it or the collectible
// enters it. The point and the speed-up are the ball's business.
class ControladorGlobos : public rt::ComponentOf<ControladorGlobos> {
  public:
    ZIBU_COMPONENT(ControladorGlobos)
    static constexpr float kPasoCrecer = 0.01f;   // game seconds between growth steps
    static constexpr float kTiempoCrecer = 0.3f;  // to full size
    static constexpr float kEscalaMinima = 0.1f;
    static constexpr float kEscalaAlMostrar = 0.5f;
    static constexpr float kCrecer = 0.9f;  // from the minimum to full size

    const std::array<std::string, 5> colores{"#ECF182", "#F1829E", "#CA82F1", "#82A5F1", "#82F191"};
    rt::SceneObject* globo = nullptr;  // the visible body, whose material colour is set
    float tiempoTranscurrido = 0.0f;
    ControladorGeneradorGlobos* controladorGeneradorGlobos = nullptr;

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onCollisionEnter(rt::Collider& otro) override;
    void onTriggerEnter(rt::Collider& otro) override;
    void relinkCopy(const rt::CopyMap& m) override;

    // One growth step.
    void CambiarTamano();

  private:
    void volverAlPool();
};

}  // namespace zibu
