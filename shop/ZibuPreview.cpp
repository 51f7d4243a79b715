#include "shop/ZibuPreview.hpp"

#include <glm/gtc/quaternion.hpp>

#include "platform/input/Input.hpp"
#include "platform/runtime/Engine.hpp"

namespace zibu {

namespace {

// About the object's own downward axis, so a positive angle turns it clockwise seen from above.
void girar(rt::SceneObject& o, float grados) {
    auto& t = o.transform();
    t.rotation = t.rotation * glm::angleAxis(glm::radians(grados), glm::vec3(0, -1, 0));
}

}  // namespace

void ZibuPreview::onPointerDrag(const rt::PointerEvent&) {
    zibuPreviewContacto = true;
}

void ZibuPreview::update() {
    if (!objZibuPreview) return;
    auto& input = engine().subsystem<rt::Input>();
    const auto dt = static_cast<float>(engine().clock().deltaTime);
    if (input.buttonHeld() && zibuPreviewContacto) {
        girar(*objZibuPreview, input.axis("Mouse X") * rotacionClic * dt);
    } else {
        girar(*objZibuPreview, -rotacionAuto * dt);
        zibuPreviewContacto = false;
    }
}

}  // namespace zibu
