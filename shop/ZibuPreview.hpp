#pragma once
#include "platform/runtime/Component.hpp"

namespace zibu {

namespace rt {
class SceneObject;
}

// Turns the shop's preview: a steady spin, or with the player's horizontal drag while the pointer
// that pressed on the preview's collider is held.
class ZibuPreview : public rt::ComponentOf<ZibuPreview> {
  public:
    ZIBU_COMPONENT(ZibuPreview)

    float rotacionAuto = 30.0f;   // degrees per second
    float rotacionClic = 180.0f;  // degrees per unit of pointer axis per second
    bool zibuPreviewContacto = false;
    rt::SceneObject* objZibuPreview = nullptr;

    void onPointerDrag(const rt::PointerEvent&) override;
    void update() override;
};

}  // namespace zibu
