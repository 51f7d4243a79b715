/*
 * Works out the field of view anew on each update from the current screen size, so a resize or
 * rotation needs no event.
 */
#include "pet/AjusteCamara.hpp"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "platform/render/Camera.hpp"
#include "platform/runtime/Engine.hpp"

namespace zibu {

void AjusteCamara::update() {
    auto* cam = gameObject().getComponent<rt::Camera>();
    if (!cam || engine().screenHeight() <= 0) return;
    const float aspecto =
        static_cast<float>(engine().screenWidth()) / static_cast<float>(engine().screenHeight());
    float fov = campoVertical;
    if (aspecto < aspectoReferencia) {
        const float horizontal =
            2.0f * std::atan(std::tan(glm::radians(campoVertical) * 0.5f) * aspectoReferencia);
        // With the defaults, an aspect of 0.5 turns 40 degrees into about 84.6.
        fov = glm::degrees(2.0f * std::atan(std::tan(horizontal * 0.5f) / aspecto));
    }
    // With the defaults, the upper limit takes hold below an aspect of about 0.38; from there the
    // horizontal view does narrow.
    fov = std::clamp(fov, 10.0f, 100.0f);
    if (cam->fieldOfView() != fov) cam->setFieldOfView(fov);
}

}  // namespace zibu
