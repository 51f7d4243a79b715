#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/runtime/Component.hpp"

namespace zibu {

namespace rt {
struct RectUI;
struct Text;
struct Graphic;
}  // namespace rt

// Lets an animator drive an interface object, which is laid out by its rectangle rather than its
// transform: the transform's local position moves the object (canvas units) and its local scale
// scales it with everything under it (rectangles, offsets and text sizes) around its pivot. At a
// scale of about nothing its pictures and texts are not drawn. Descendants are expected to be
// anchored at a point (or to fill their parent), as the interface builder makes them.
class PoseAnimadaUI : public rt::ComponentOf<PoseAnimadaUI> {
  public:
    ZIBU_COMPONENT(PoseAnimadaUI)

    void start() override;
    void update() override;

  private:
    struct Parte {
        rt::RectUI* rect = nullptr;
        glm::vec2 posicion{0.0f}, tamano{0.0f};
        rt::Text* texto = nullptr;
        float letra = 0.0f;
    };
    void tomar(rt::SceneObject& o);
    void aplicar();

    std::vector<Parte> partes_;  // this object first
    std::vector<rt::Graphic*> graficos_;
    glm::vec3 posicion_{0.0f}, escala_{1.0f};
    bool oculto_ = false;
};

}  // namespace zibu
