/*
 * Holds a directional light's settings, letting them in only through check(), and derives its
 * direction from the object's rotation. A rejected setDef leaves the old settings in place.
 */
#include "platform/render/Light.hpp"

#include <cmath>
#include <glm/geometric.hpp>
#include <stdexcept>

#include "platform/render/SceneSearch.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu::rt {

Light::Light(const LightDef& def) : def_(def) {
    check(def_);
}

void Light::check(const LightDef& d) {
    auto finite = [](glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    // The negated comparison catches NaN, but infinity passes it and needs isfinite. Colour only
    // has to be finite: values below 0 or above 1 are accepted.
    if (!finite(d.color) || !(d.intensity >= 0.0f) || !std::isfinite(d.intensity))
        throw std::invalid_argument("Light colour and intensity must be numbers, intensity >= 0");
    if (!(d.shadowStrength >= 0.0f && d.shadowStrength <= 1.0f))
        throw std::invalid_argument("Light shadow strength must be in [0, 1]");
    if (!(d.shadowSoftness >= 0.0f && d.shadowSoftness <= 8.0f))
        throw std::invalid_argument("Light shadow softness must be in [0, 8]");
}

void Light::setDef(const LightDef& def) {
    check(def);
    def_ = def;
}

glm::vec3 Light::direction() const {
    return glm::normalize(gameObject().worldRotation() * glm::vec3(0.0f, 0.0f, -1.0f));
}

Light* Light::main(const Scene& scene) {
    return firstEnabled<Light>(scene);
}

}  // namespace zibu::rt
