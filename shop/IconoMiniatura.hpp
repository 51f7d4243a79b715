#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/Component.hpp"

namespace zibu {

namespace rt {
struct Image;
class SceneObject;
}  // namespace rt

// Scene glue: an item button's icon shows the item's picture, drawn from its own model, once the
// miniatures have it; until then (and headless, where none is made) the drawn swatch stays.
class IconoMiniatura : public rt::ComponentOf<IconoMiniatura> {
  public:
    ZIBU_COMPONENT(IconoMiniatura)

    std::string id;                         // the picture's id among the miniatures
    rt::Image* imagen = nullptr;            // the icon that takes the picture
    rt::Image* marco = nullptr;             // the disc behind it, shown with it
    std::vector<rt::SceneObject*> ocultar;  // swatch parts the picture replaces

    void update() override;
    bool conPicture() const { return puesta_; }

  private:
    std::uint64_t visto_ = ~std::uint64_t{0};
    bool puesta_ = false;
};

}  // namespace zibu
