#pragma once
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "platform/ui/Widgets.hpp"

namespace zibu {

namespace rt {
class Camera;
}
class ControladorChZibu;
class ControladorUIAlimentos;

// The food menu's face: the shown food stands between the arrows (its holder is moved across the
// camera's view to the spot the menu keeps for it, never nearer or farther), with its name and
// what it gives under it.
class VistaAlimentos : public rt::ComponentOf<VistaAlimentos> {
  public:
    ZIBU_COMPONENT(VistaAlimentos)
    rt::SceneObject* contenedor = nullptr;   // the foods' holder
    rt::SceneObject* reposo = nullptr;       // where the shown food rests in it
    const rt::SceneObject* lugar = nullptr;  // the spot between the arrows
    const rt::Camera* camara = nullptr;
    ControladorUIAlimentos* alimentos = nullptr;
    rt::Text* nombre = nullptr;
    rt::Text* aporta = nullptr;
    // [Spanish, English] with {n}: what a food adds to the pet's food and health.
    std::vector<std::string> aportaComida, aportaSalud;

    void start() override;
    void update() override;

  private:
    void colocar();
    ControladorChZibu* controladorChZibu = nullptr;
    float profundidad_ = -1.0f;
    glm::vec2 visto_{-1.0f};
    float campo_ = -1.0f;
};

}  // namespace zibu
