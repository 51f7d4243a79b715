/*
 * Stores named float parameters, refusing NaN and infinity on the way in; setting a name again
 * replaces its value, and reading never adds one.
 */
#include "platform/render/Material.hpp"

#include <cmath>
#include <stdexcept>

namespace zibu::rt {

void Material::setFloat(const std::string& name, float value) {
    if (!std::isfinite(value))
        throw std::invalid_argument("Material parameter '" + name + "' is not a number");
    floats_[name] = value;
}

float Material::getFloat(const std::string& name, float fallback) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? fallback : it->second;
}

}  // namespace zibu::rt
