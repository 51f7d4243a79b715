/*
 * Checks a sky's settings before they are stored, both on construction and on later changes, and
 * finds the sky a scene uses. In setDef a rejected definition throws before def_ is assigned, so
 * the previous one stays in force.
 */
#include "platform/render/Sky.hpp"

#include <cmath>
#include <stdexcept>

#include "platform/render/SceneSearch.hpp"

namespace zibu::rt {

Sky::Sky(const SkyDef& def) : def_(def) {
    check(def_);
    material.setFloat(kRotation, 0.0f);
}

void Sky::check(const SkyDef& d) {
    auto colour = [](glm::vec3 v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && v.x >= 0 && v.y >= 0 &&
               v.z >= 0;
    };
    if (!colour(d.topColor) || !colour(d.horizonColor) || !colour(d.groundColor))
        throw std::invalid_argument("Sky colours must be numbers >= 0");
    // Written as a negated range test so that NaN, which fails both comparisons, is rejected too.
    if (!(d.clouds >= 0.0f && d.clouds <= 1.0f)) throw std::invalid_argument("Sky clouds must be in [0, 1]");
    if (!(d.ambient >= 0.0f && d.ambient <= 2.0f))
        throw std::invalid_argument("Sky ambient must be in [0, 2]");
}

void Sky::setDef(const SkyDef& def) {
    check(def);
    def_ = def;
}

Sky* Sky::main(const Scene& scene) {
    return firstEnabled<Sky>(scene);
}

}  // namespace zibu::rt
